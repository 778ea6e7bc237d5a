/*
 * Refuses a typed cost in two steps: first text that does not parse as a number, then a number
 * that Money::fits rejects.
 */
#include "options/ShippingCostCheck.h"

#include "platform/core/Formatting.h"
#include "records/Money.h"

namespace bexa::ShippingCostCheck {

std::optional<std::string> refusal(std::string_view text)
{
    const std::optional<long double> cost = Format::tryStrToFloat(text);
    if (!cost)
        return "Invalid. Setting Shipping Cost to 0.00";
    if (!Money::fits(*cost))
        return std::string(Money::tooLargeText);
    return std::nullopt;
}

} // namespace bexa::ShippingCostCheck
