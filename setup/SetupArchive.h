#pragma once

#include "setup/ArchiveEntry.h"

#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// The setup archive: a header, then each entry's name, type, overwrite rule, mode, date,
// version, size and CRC-32 followed by its content as one zlib (deflate) stream. Numbers
// are little-endian:
//   "BW2SETUP" u32 format u32 count
//   per entry: u16 nameLength name u8 type u8 rule u32 mode i64 date
//              u8 versionLength version u64 size u32 crc32 u64 packedSize packed
// Type 0 is a regular file; nothing else is ever installed.
namespace SetupArchive {

inline constexpr std::string_view magic = "BW2SETUP";
inline constexpr std::uint32_t format = 1;

std::string write(const std::vector<ArchiveEntry>& entries);
// Every entry inflated and checked against its size and CRC-32, every name checked safe;
// throws ArchiveError for anything damaged, truncated, trailing or unsafe, so a caller
// that reads first writes nothing from a bad archive.
std::vector<ArchiveEntry> read(std::string_view bytes);

std::uint32_t checksum(std::string_view content);

} // namespace SetupArchive
} // namespace bexa
