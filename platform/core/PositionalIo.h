#pragma once

#include <cstddef>
#include <span>
#include <sys/types.h>

namespace bexa::PositionalIo {

// pread until the buffer is full or the file ends; returns the bytes read, or -1 with
// errno set. Interrupted calls are repeated.
ssize_t readAt(int fd, off_t offset, std::span<std::byte> buffer) noexcept;
// pwrite of all bytes; 0, or the errno of the failure with done telling how many bytes
// reached the file before it.
int writeAt(int fd, off_t offset, std::span<const std::byte> bytes, std::size_t& done) noexcept;

} // namespace bexa::PositionalIo
