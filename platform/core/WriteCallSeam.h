#pragma once

#include <cstddef>

namespace bexa::WriteCallSeam {

// A test seam for crash tests: counts the calls that change a file (a write, a cut, a
// rename, a removal) and ends the process at the k-th, as a power cut or a kill would.
// A write ended there puts only the first half of its bytes on the file. Off unless a test
// sets it, or the environment variable BEXA_END_AT_WRITE_CALL names k in a child program.
void endAt(std::size_t call) noexcept;

// Told before each call that changes a file; ends the process at the chosen call.
void reached() noexcept;
// Told before a write of bytes: how many to write before the process ends (half of them at
// the chosen call), or all of them.
std::size_t allowed(std::size_t bytes) noexcept;
// Ends the process after a write cut short by allowed().
[[noreturn]] void end() noexcept;

// The exit status of a process ended by the seam.
inline constexpr int EndStatus = 86;

} // namespace bexa::WriteCallSeam
