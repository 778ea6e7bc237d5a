/*
 * Moves customers between lists of strings, address blocks and the customer file, and searches and
 * lists them. Writing and appending build a fresh record from the list first, so nothing of an
 * earlier record is carried over. Going to a list drops empty fields, so a block with gaps does
 * not come back with its lines in the same places.
 */
#include "records/CustomerRoutines.h"

#include "records/RecordBytes.h"
#include "records/StringHelpers.h"

#include <algorithm>
#include <map>

namespace bexa {

void ClearAddressBlock(CustomerRecord& block)
{
    block = CustomerRecord{};
}

void LinesToAddressBlock(CustomerRecord& block, const std::vector<std::string>& lines)
{
    if (!lines.empty())
        block.Name = RecordBytes::cut(lines[0], CustomerRecord::NameLength);
    // Entry 0 is the name, so at most 7 entries count and entry n lands in line n - 1. With an
    // empty list the loop does not run.
    const std::size_t available = std::min(lines.size(), CustomerRecord::LineCount + 1);
    for (std::size_t entry = 1; entry < available; ++entry)
        block.Lines[entry - 1] = RecordBytes::cut(lines[entry], CustomerRecord::LineLength);
}

std::vector<std::string> AddressBlockToLines(const CustomerRecord& block)
{
    std::vector<std::string> lines;
    if (!block.Name.empty())
        lines.push_back(block.Name);
    std::copy_if(block.Lines.begin(), block.Lines.end(), std::back_inserter(lines),
                 [](const std::string& line) { return !line.empty(); });
    return lines;
}

namespace {

// Starts from an empty record, because LinesToAddressBlock leaves fields without an entry as they
// were.
CustomerRecord customerOf(const std::vector<std::string>& lines)
{
    CustomerRecord record;
    LinesToAddressBlock(record, lines);
    return record;
}

} // namespace

void WriteCustomerRecord(CustomerFile& file, const std::vector<std::string>& lines,
                         std::size_t index)
{
    file.write(index, customerOf(lines));
}

std::size_t AppendCustomerRecord(CustomerFile& file, const std::vector<std::string>& lines)
{
    return file.append(customerOf(lines));
}

bool CustomerContains(const CustomerRecord& record, std::string_view text)
{
    return Contains(record.Name, text)
        || std::any_of(record.Lines.begin(), record.Lines.end(),
                       [&](const std::string& line) { return Contains(line, text); });
}

std::vector<std::string> LoadCustomerNames(const CustomerFile& file)
{
    // The map uses this both for order and for equality, so keys that differ only in case are one
    // key.
    struct KeyLess {
        bool operator()(const std::string& a, const std::string& b) const
        {
            return CompareTextIgnoringCase(a, b) < 0;
        }
    };
    // Key and name are kept apart, so a name holding ":" comes back whole.
    std::map<std::string, std::string, KeyLess> byLastWord;
    // Only the name field is read from the raw bytes; the address lines are not decoded. Records
    // with an empty name are not skipped, but they share one key and give one entry.
    file.scan([&](std::size_t, std::span<const std::byte> bytes) {
        std::string name = RecordBytes::readString(bytes, 0, CustomerRecord::NameLength);
        // "Ann Lee" gets the key "Lee:Ann Lee": the last word sorts first, and the full name
        // orders and keeps apart people who share it.
        std::string key = LastWord(name) + ":" + name;
        // emplace does not replace an entry already there, which is why the first spelling in the
        // file wins.
        byLastWord.emplace(std::move(key), std::move(name));
        return true;
    });
    std::vector<std::string> names;
    names.reserve(byLastWord.size());
    for (auto& entry : byLastWord)
        names.push_back(std::move(entry.second));
    return names;
}

} // namespace bexa
