/*
 * Copies fields between program values and the raw bytes of a record, at offsets the caller
 * supplies. The caller must keep each field inside the record, since a subspan() past its end is
 * undefined.
 */
#include "records/RecordBytes.h"

#include "records/Real48.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace bexa::RecordBytes {

static_assert(std::endian::native == std::endian::little, "records are little-endian");

std::string readString(std::span<const std::byte> record, std::size_t offset, std::size_t capacity)
{
    return std::string(viewString(record, offset, capacity));
}

void writeString(std::span<std::byte> record, std::size_t offset, std::size_t capacity,
                 std::string_view text)
{
    const auto field = record.subspan(offset, capacity + 1);
    const std::size_t length = std::min(text.size(), capacity);
    // Clearing the whole field removes the tail of a longer old text: with capacity 5, AB written
    // over HELLO gives 2, A, B, 0, 0, 0. The length has one byte, so capacity may be at most 255.
    std::fill(field.begin(), field.end(), std::byte{0});
    field[0] = static_cast<std::byte>(length);
    std::memcpy(field.data() + 1, text.data(), length);
}

double readDouble(std::span<const std::byte> record, std::size_t offset)
{
    double value = 0;
    // Copied bytewise because a packed field may start at an offset not aligned for a double.
    std::memcpy(&value, record.subspan(offset, sizeof value).data(), sizeof value);
    return value;
}

void writeDouble(std::span<std::byte> record, std::size_t offset, double value)
{
    std::memcpy(record.subspan(offset, sizeof value).data(), &value, sizeof value);
}

void writeReal48(std::span<std::byte> record, std::size_t offset, long double value)
{
    const Real48::Bytes bytes = Real48::encode(value);
    std::memcpy(record.subspan(offset, Real48::Size).data(), bytes.data(), Real48::Size);
}

std::string cut(std::string_view text, std::size_t capacity)
{
    return std::string(text.substr(0, capacity));
}

} // namespace bexa::RecordBytes
