#pragma once

#include <string_view>

namespace bexa {

// The six header lines of the seller; each is a section of bexawiz.ini holding its text
// ("Value") and its print layout.
enum class HeaderLine { Company, Address1, Address2, Address3, Address4, Address5 };

// Sections named after the heading edits: each holds its heading text ("Value") and,
// for the item columns, the column widths.
enum class Heading {
    Qty,
    PartNumber,
    ProductName,
    Description,
    UnitCost,
    Total,
    Discount,
    BillTo,
    ShipTo,
};

std::string_view sectionOf(HeaderLine line);
std::string_view sectionOf(Heading heading);

} // namespace bexa
