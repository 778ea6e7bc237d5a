/*
 * Maps header lines and headings to settings-file sections by using the enumerator's value as a
 * table index.
 */
#include "records/SettingsSections.h"

#include <array>

namespace bexa {

std::string_view sectionOf(HeaderLine line)
{
    // Must keep the declaration order of HeaderLine: Address2 has the value 2 and picks the third
    // entry.
    static constexpr std::array<std::string_view, 6> sections{
        "Company", "Address1", "Address2", "Address3", "Address4", "Address5"};
    return sections.at(static_cast<std::size_t>(line));
}

std::string_view sectionOf(Heading heading)
{
    static constexpr std::array<std::string_view, 9> sections{
        "editQty",   "editPartNumber", "editProductName", "editDescription", "editUnitCost",
        "editTotal", "editDiscount",   "editBillTo",      "editShipTo"};
    return sections.at(static_cast<std::size_t>(heading));
}

} // namespace bexa
