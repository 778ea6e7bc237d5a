#pragma once

#include <string>
#include <string_view>

namespace bexa {

// The label over a tax field: the tax name up to and including its first blank, then
// " %" ("Tax 1" gives "Tax  %"); a one-word name is kept whole ("NY %").
std::string TaxFieldLabel(std::string_view taxName);

} // namespace bexa
