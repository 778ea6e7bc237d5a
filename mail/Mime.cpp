/*
 * Finds a file's MIME type by scanning a mime.types table and makes multipart boundaries. The
 * table is read afresh on each look-up, so changes to it take effect at once.
 */
#include "mail/Mime.h"

#include "mail/MailUtil.h"

#include <fstream>
#include <random>
#include <string_view>
#include <vector>

namespace bexa {

namespace {

bool IsBlank(char c)
{
    // The carriage return counts as a blank, or a table with CRLF line ends would leave one on the
    // last extension.
    return c == ' ' || c == '\t' || c == '\r';
}

// The words of a line of mime.types: the type, then its extensions without dots.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
        const std::size_t start = pos;
        while (pos < line.size() && !IsBlank(line[pos]))
            ++pos;
        if (pos > start)
            words.push_back(line.substr(start, pos - start));
    }
    return words;
}

} // namespace

std::string GetContentType(const std::filesystem::path& fileName, const std::filesystem::path& mimeTypes)
{
    const std::string fallback = "application/octet-stream";
    const std::string extension = fileName.extension().string();
    // The extension includes its dot, so "" and "." both mean none. For "a.tar.gz" only "gz" is
    // looked up.
    if (extension.size() < 2)
        return fallback;
    // Extensions match regardless of case, as the original's registry keys did.
    const std::string wanted = AsciiLower(extension.substr(1));
    std::ifstream table(mimeTypes);
    std::string line;
    // A table that cannot be opened yields no lines, which leads to the fallback.
    while (std::getline(table, line)) {
        if (line.empty() || line.front() == '#')
            continue;
        const auto words = Words(line);
        // Word 0 is the type itself. The first line that lists the extension wins.
        for (std::size_t i = 1; i < words.size(); ++i) {
            if (AsciiLower(std::string(words[i])) == wanted)
                return std::string(words[0]);
        }
    }
    return fallback;
}

std::string MakeBoundary()
{
    // One generator per thread, seeded at its first use, needs no lock.
    static thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> digit(0, 8);
    std::string boundary(8, '0');
    for (char& c : boundary)
        c = static_cast<char>('0' + digit(generator));
    return boundary;
}

} // namespace bexa
