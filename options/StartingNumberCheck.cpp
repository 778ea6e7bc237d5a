/*
 * Tests a typed number in turn for being an integer, for its lower bound and for its upper bound;
 * each refusal carries the last filed number's text.
 */
#include "options/StartingNumberCheck.h"

#include "platform/core/Formatting.h"
#include "records/SettingsCatalogue.h"

#include <limits>

namespace bexa::StartingNumberCheck {

// Ensures that the number after largest still fits in a long long.
static_assert(largest + 1 == std::numeric_limits<long long>::max());

std::optional<Refusal> refusal(std::string_view text, const SettingsCatalogue& settings)
{
    long long number = 0;
    try {
        number = Format::strToInt(text);
    } catch (const ConvertError&) {
        return Refusal{"Serial Invoice Numbers must be integers.", settings.lastInvoiceText()};
    }
    const long long last = settings.lastInvoiceNumber();
    // Equality passes: with 120 as the last number, 119 is refused and 120 accepted.
    if (number < last)
        return Refusal{"Cannot use an Invoice Number less than " + Format::intToStr(last) + ".",
                       settings.lastInvoiceText()};
    if (number > largest)
        return Refusal{"Serial Invoice Numbers cannot be greater than " + Format::intToStr(largest) + ".",
                       settings.lastInvoiceText()};
    return std::nullopt;
}

} // namespace bexa::StartingNumberCheck
