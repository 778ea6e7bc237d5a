/*
 * Turns list files into vectors of entries and back. Reading goes through TextFile and then parse;
 * writing goes through format and then an atomic replacement. Nothing is kept between calls.
 */
#include "records/TextList.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/TextLine.h"
#include "records/StringHelpers.h"
#include "records/TextFile.h"

#include <algorithm>

namespace bexa::TextList {

std::vector<std::string> parse(std::string_view text)
{
    std::vector<std::string> entries;
    std::size_t start = 0;
    // A final line end leaves start at the size of the text, so no empty entry follows it: "a", CR
    // LF, "b", CR LF gives two entries, while a blank line in the middle gives an empty one.
    while (start < text.size()) {
        const TextLine line = TextLine::at(text, start);
        entries.emplace_back(text.substr(line.begin, line.end - line.begin));
        start = line.next;
    }
    return entries;
}

std::string format(const std::vector<std::string>& entries)
{
    std::string text;
    for (const std::string& entry : entries) {
        text += entry;
        text += "\r\n";
    }
    return text;
}

std::vector<std::string> read(const std::filesystem::path& file)
{
    return parse(TextFile::read(file));
}

std::vector<std::string> readIfExists(const std::filesystem::path& file)
{
    const std::optional<std::string> text = TextFile::readIfExists(file);
    return text ? parse(*text) : std::vector<std::string>{};
}

void write(const std::filesystem::path& file, const std::vector<std::string>& entries)
{
    AtomicFile::write(ProgramFolder::resolve(file), format(entries));
}

std::optional<std::size_t> indexOf(const std::vector<std::string>& entries, std::string_view entry)
{
    // The first match wins when entries differ only in case.
    const auto found = std::find_if(entries.begin(), entries.end(), [entry](const std::string& e) {
        return SameTextIgnoringCase(e, entry);
    });
    if (found == entries.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - entries.begin());
}

} // namespace bexa::TextList
