#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bexa {

// Reads one named section of a 64-bit little-endian ELF file. Every offset and size the
// file gives is checked against the file's length, so a damaged or foreign file yields
// nothing rather than a read past its end.
namespace ElfSection {

std::optional<std::string> read(const std::filesystem::path& file, std::string_view name);

} // namespace ElfSection
} // namespace bexa
