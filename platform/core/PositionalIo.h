#pragma once

#include <cstddef>
#include <span>
#include <sys/types.h>
#include <vector>

namespace bexa::PositionalIo {

// pread until the buffer is full or the file ends; returns the bytes read, or -1 with
// errno set. Interrupted calls are repeated.
ssize_t readAt(int fd, off_t offset, std::span<std::byte> buffer) noexcept;
// pwrite of all bytes; 0, or the errno of the failure with done telling how many bytes
// reached the file before it.
int writeAt(int fd, off_t offset, std::span<const std::byte> bytes, std::size_t& done) noexcept;

// The pieces written one after another from offset, as one write call: writeAt of their
// concatenation without building it. 0, or the errno of the failure.
int writeGatheredAt(int fd, off_t offset, std::span<const std::span<const std::byte>> pieces) noexcept;

// Bytes written at a time by writeAtFlushing before their disk write is started.
inline constexpr std::size_t FlushSlice = std::size_t(4) << 20;
// Starts writing the range to disk without waiting for it, so the fsync that follows has
// less left to wait for. Only a head start: that fsync reports any failure.
void startFlush(int fd, off_t offset, std::size_t length) noexcept;
// writeAt in slices of FlushSlice bytes, starting the disk write of each slice as soon as
// it is written: the disk works while the rest is still being copied.
int writeAtFlushing(int fd, off_t offset, std::span<const std::byte> bytes, std::size_t& done) noexcept;

// fdatasync of every descriptor: the first on this thread while the kernel flushes the
// others at the same time, so the metadata writes and disk cache flushes of several files
// overlap. Where the kernel offers no asynchronous flush, the others are started first
// and flushed in turn. Returns each descriptor's errno, 0 when its writes are on disk.
std::vector<int> flushTogether(std::span<const int> fds);

} // namespace bexa::PositionalIo
