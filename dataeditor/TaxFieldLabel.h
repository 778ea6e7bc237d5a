#pragma once

#include <array>
#include <string>
#include <string_view>

namespace bexa {

// The label over a tax field: the tax name up to and including its first blank, then
// " %" ("MD State" gives "MD  %"); a one-word name is kept whole ("NY %").
std::string TaxFieldLabel(std::string_view taxName);

// The labels over the two tax fields. Where cutting would give both the same label ("Tax 1"
// and "Tax 2" both "Tax  %"), each keeps its whole name, so the fields can be told apart.
std::array<std::string, 2> TaxFieldLabels(std::string_view tax1Name, std::string_view tax2Name);

} // namespace bexa
