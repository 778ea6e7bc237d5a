#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bexa {

class TJDJVerInfo;

// The toolbar's description of the installed suite: file read, folder, description,
// product, copyright and version, one line each.
namespace VersionText {

// Lines join with LF CR in the version box.
inline constexpr std::string_view separator = "\n\r";

std::vector<std::string> lines(const TJDJVerInfo& info, const std::filesystem::path& programFolder);
std::string joined(const std::vector<std::string>& lines);
// The lines of a joined text again.
std::vector<std::string> split(std::string_view text);

} // namespace VersionText
} // namespace bexa
