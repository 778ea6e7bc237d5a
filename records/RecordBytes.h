#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace bexa {

// Field encoders shared by every record layout: little-endian, packed, short strings of a
// length byte followed by the text, its slack zero when written and ignored when read.
namespace RecordBytes {

// A short string of capacity n at offset; a length byte above n reads as n.
std::string readString(std::span<const std::byte> record, std::size_t offset, std::size_t capacity);
// The same without copying: a view into the record's bytes. Inline, since scans ask it
// of every record.
inline std::string_view viewString(std::span<const std::byte> record, std::size_t offset,
                                   std::size_t capacity)
{
    const auto field = record.subspan(offset, capacity + 1);
    const std::size_t length = std::min<std::size_t>(std::to_integer<std::size_t>(field[0]), capacity);
    return {reinterpret_cast<const char*>(field.data() + 1), length};
}
// Cuts text to capacity bytes and zeroes the slack.
void writeString(std::span<std::byte> record, std::size_t offset, std::size_t capacity,
                 std::string_view text);

double readDouble(std::span<const std::byte> record, std::size_t offset);
void writeDouble(std::span<std::byte> record, std::size_t offset, double value);

void writeReal48(std::span<std::byte> record, std::size_t offset, long double value);

// Text cut to a field's capacity, as a writer stores it.
std::string cut(std::string_view text, std::size_t capacity);

} // namespace RecordBytes
} // namespace bexa
