#pragma once

#include "setup/ArchiveEntry.h"

#include <filesystem>
#include <functional>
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

using Sink = std::function<void(std::string_view piece)>;

std::string write(const std::vector<ArchiveEntry>& entries);
// Every entry's header, every name checked safe and every content's place checked inside
// the file; the contents stay in the file. Throws ArchiveError for anything damaged,
// truncated, trailing or unsafe, IoError when the file cannot be read.
std::vector<ArchiveEntry> index(const std::filesystem::path& archive);
// Inflates an entry piece by piece into sink (an entry made in memory in one piece), and
// throws ArchiveError when it does not unpack to its size and CRC-32.
void unpack(const std::filesystem::path& archive, const ArchiveEntry& entry, const Sink& sink);
// The whole content of a small entry (a settings seed, the licence).
std::string content(const std::filesystem::path& archive, const ArchiveEntry& entry);

// CRC-32 of content, continued from previous for content that comes in pieces.
std::uint32_t checksum(std::string_view content, std::uint32_t previous = 0);

} // namespace SetupArchive
} // namespace bexa
