/*
 * Turns stored Windows-1252 paths into UTF-8 file names and back through Cp1252; refusal() reports
 * beforehand, by the same mapping, which letters fromPath() would turn into '?'.
 */
#include "platform/core/AnsiPath.h"

#include "platform/core/Cp1252.h"

namespace bexa::AnsiPath {

std::filesystem::path toPath(std::string_view ansi)
{
    return Cp1252::toUtf8(ansi);
}

std::string fromPath(const std::filesystem::path& path)
{
    return Cp1252::fromUtf8(path.string());
}

std::optional<std::string> refusal(const std::filesystem::path& path)
{
    const std::string letters = Cp1252::unstorableLetters(path.string());
    if (letters.empty())
        return std::nullopt;
    return path.string() + " holds letters the settings cannot store (" + letters
           + "): they hold Windows-1252 text. Choose a folder and name without them.";
}

} // namespace bexa::AnsiPath
