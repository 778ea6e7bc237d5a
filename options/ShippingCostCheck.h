#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bexa {

// The standard shipping cost that the options dialog and the first-time setup take.
namespace ShippingCostCheck {

// The message for a cost that cannot be kept, after which the field reads "0.00": a text
// that is no number, or an amount too large for an invoice to compute. Nothing for a cost
// that can be kept.
std::optional<std::string> refusal(std::string_view text);

} // namespace ShippingCostCheck
} // namespace bexa
