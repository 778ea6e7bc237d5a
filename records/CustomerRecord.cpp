/*
 * Converts a customer record between its strings and its fixed layout; decode and encode take
 * their positions from the same offsets, so they cannot drift apart.
 */
#include "records/CustomerRecord.h"

#include "records/RecordBytes.h"

namespace bexa {

namespace {

constexpr std::size_t lineOffset(std::size_t line)
{
    return CustomerRecord::NameLength + 1 + line * (CustomerRecord::LineLength + 1);
}

// The offset just past the last line, 31 + 6 * 41 = 277, must be the record size.
static_assert(lineOffset(CustomerRecord::LineCount) == CustomerRecord::Size);

} // namespace

CustomerRecord CustomerRecord::decode(std::span<const std::byte> bytes)
{
    CustomerRecord record;
    record.Name = RecordBytes::readString(bytes, 0, NameLength);
    for (std::size_t i = 0; i < LineCount; ++i)
        record.Lines[i] = RecordBytes::readString(bytes, lineOffset(i), LineLength);
    return record;
}

void CustomerRecord::encode(std::span<std::byte> bytes) const
{
    RecordBytes::writeString(bytes, 0, NameLength, Name);
    for (std::size_t i = 0; i < LineCount; ++i)
        RecordBytes::writeString(bytes, lineOffset(i), LineLength, Lines[i]);
}

} // namespace bexa
