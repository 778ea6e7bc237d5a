/*
 * Reads the customer file once into memory and answers name and text searches from there. The
 * constructor fills two lists in step, so one index names both a record and its upper-case name,
 * and the searches hand out such indexes.
 */
#include "wizard/CustomerIndex.h"

#include "records/CustomerRoutines.h"
#include "records/StringHelpers.h"

namespace bexa {

CustomerIndex::CustomerIndex(const CustomerFile& file)
{
    m_records.reserve(file.count());
    m_upperNames.reserve(file.count());
    file.scan([this](std::size_t, std::span<const std::byte> bytes) {
        m_records.push_back(CustomerRecord::decode(bytes));
        m_upperNames.push_back(UpCaseString(m_records.back().Name));
        return true;
    });
}

// Walks backwards, so the last match wins. An empty text matches the last record; an index without
// records gives nothing.
std::optional<std::size_t> CustomerIndex::lastNameContaining(std::string_view text) const
{
    const std::string upper = UpCaseString(text);
    for (std::size_t i = m_upperNames.size(); i-- > 0;) {
        if (m_upperNames[i].find(upper) != std::string::npos)
            return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> CustomerIndex::firstContaining(std::string_view text,
                                                           bool caseSensitive) const
{
    // Every string contains the empty one, so without this an empty text could match the first
    // record.
    if (text.empty())
        return std::nullopt;
    const std::string term = caseSensitive ? std::string(text) : UpCaseString(text);
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        if (caseSensitive) {
            if (CustomerContains(m_records[i], term))
                return i;
            continue;
        }
        // The name comes from the prepared list; the address lines are put in upper case during
        // the search.
        if (m_upperNames[i].find(term) != std::string::npos)
            return i;
        for (const std::string& line : m_records[i].Lines) {
            if (UpCaseString(line).find(term) != std::string::npos)
                return i;
        }
    }
    return std::nullopt;
}

// Upper and lower case count here, and several customers may share one name.
std::vector<std::size_t> CustomerIndex::namedExactly(std::string_view name) const
{
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i].Name == name)
            found.push_back(i);
    }
    return found;
}

} // namespace bexa
