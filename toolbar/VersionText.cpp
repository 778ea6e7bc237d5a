/*
 * Turns version properties into labelled lines and converts between a list of lines and one text
 * with separators.
 */
#include "toolbar/VersionText.h"

#include "platform/core/AnsiPath.h"
#include "toolbar/TJDJVerInfo.h"

namespace bexa::VersionText {

std::vector<std::string> lines(const TJDJVerInfo& info, const std::filesystem::path& programFolder)
{
    // The real path: on a case-sensitive file system another case names another folder.
    const std::string folder = AnsiPath::fromPath(programFolder / "");
    // Appending an empty path to the folder gives it a closing separator: "/opt/suite" becomes
    // "/opt/suite/". The version is put together from its four groups because Version() drops
    // trailing zeros.
    return {
        "Filename: " + info.Filename().filename().string(),
        "Installed To: " + folder,
        "Description: " + info.FileDescription(),
        "Product Name: " + info.ProductName(),
        "Copyright: " + info.LegalCopyright(),
        "Version: " + info.Major() + "." + info.Minor() + "." + info.Release() + "." + info.Build(),
    };
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty())
            text.append(separator);
        text.append(line);
    }
    return text;
}

std::vector<std::string> split(std::string_view text)
{
    std::vector<std::string> result;
    for (;;) {
        const std::size_t at = text.find(separator);
        // When no separator is left, substr() takes the whole remainder, which becomes the last
        // line. An empty text therefore yields one empty line.
        result.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return result;
        text.remove_prefix(at + separator.size());
    }
}

} // namespace bexa::VersionText
