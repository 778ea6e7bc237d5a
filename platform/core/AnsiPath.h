#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bexa {

// A path as the settings and the windows hold it (Windows-1252 text) and as the file
// system names it (UTF-8). Every path stored, opened or shown goes through here, so a
// folder named "Factures été" is found again under the name it was stored by.
namespace AnsiPath {

// The file system's name for a path held as Windows-1252 text.
std::filesystem::path toPath(std::string_view ansi);
// The Windows-1252 text of a path. Letters the code page lacks become '?': where the text
// is stored, ask refusal() first.
std::string fromPath(const std::filesystem::path& path);
// Why the settings cannot hold the path, naming the letters they lack (UTF-8 text), or
// nothing when every letter of it can be held.
std::optional<std::string> refusal(const std::filesystem::path& path);

} // namespace AnsiPath
} // namespace bexa
