#pragma once

#include "records/CustomerRecord.h"
#include "records/DataFile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// The customer file held in memory for the lookups of steps 3 and 4, read once each time
// the file is opened: a keystroke searches memory, never the disk.
class CustomerIndex {
public:
    CustomerIndex() = default;
    explicit CustomerIndex(const CustomerFile& file);

    std::size_t count() const { return m_records.size(); }
    const CustomerRecord& record(std::size_t index) const { return m_records.at(index); }

    // Find-as-you-type: the LAST record whose contact name contains text, ignoring case.
    std::optional<std::size_t> lastNameContaining(std::string_view text) const;
    // The search dialog: the FIRST record with text in any of its seven fields; without
    // case sensitivity the comparison ignores case.
    std::optional<std::size_t> firstContaining(std::string_view text, bool caseSensitive) const;
    // Every record whose contact name is exactly name, in file order.
    std::vector<std::size_t> namedExactly(std::string_view name) const;

private:
    std::vector<CustomerRecord> m_records;
    // Contact names in upper case, beside the records.
    std::vector<std::string> m_upperNames;
};

} // namespace bexa
