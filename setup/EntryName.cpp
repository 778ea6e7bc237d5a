/*
 * Checks an entry name in two passes, first its characters and then each part between slashes.
 */
#include "setup/EntryName.h"

#include <algorithm>

namespace bexa::EntryName {

bool isSafe(std::string_view name)
{
    if (name.empty() || name.front() == '/')
        return false;
    for (const char c : name) {
        // The cast keeps UTF-8 bytes from 0x80 up from comparing as negative, and so as control
        // characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == 0x7f)
            return false;
    }
    std::size_t begin = 0;
    // The <= lets a trailing slash be seen: for "a/" begin reaches 2, the size, and the part there
    // is empty.
    while (begin <= name.size()) {
        const std::size_t end = std::min(name.find('/', begin), name.size());
        const std::string_view part = name.substr(begin, end - begin);
        if (part.empty() || part == "." || part == "..")
            return false;
        begin = end + 1;
    }
    return true;
}

} // namespace bexa::EntryName
