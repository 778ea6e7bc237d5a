/*
 * Looks up the wizard's hint texts in four constant tables, one for each public function. The
 * functions share one bounds-checked lookup, so an index outside a table yields an empty view
 * instead of an error. The views point at string literals and stay valid for the whole run.
 */
#include "records/StepHints.h"

#include <array>

namespace bexa::StepHints {

namespace {

// Indexed by the step the user is on, while the text names the step before it: entry 6 speaks of
// editing the products, which is step 5. Entry 0 only pads the table, and step 1 has nothing to go
// back to.
constexpr std::array<std::string_view, 11> BackHints{
    "",
    "",
    "Click Back to change the customer data file.",
    "Click Back to change the products or services data file.",
    "Click Back to change the customer's name.",
    "Click Back to change the name of the department to bill.",
    "Click back to edit the products being billed for in this invoice.",
    "Click Back to view invoice items.",
    "Click Back to edit invoice terms.",
    "Click Back to edit other charges or credits.",
    "Click Back to edit notations and messages.",
};

// Here the text names the step after the index: entry 1 announces the products file of step 2. The
// last step, 10, has no next one and stays empty.
constexpr std::array<std::string_view, 11> NextHints{
    "",
    "Click Next to select the products or services data file.",
    "Click Next to enter the customer's name.",
    "Click Next to enter the name of the department to bill.",
    "Click Next to enter the products being billed for in this invoice.",
    "Click Next to view invoice items.",
    "Click Next to set invoice terms.",
    "Click Next to apply other charges or credits.",
    "Click Next to edit notations and messages.",
    "Click Next to preview and/or print this invoice.",
    "",
};

constexpr std::array<std::string_view, 5> EntryFieldHints{
    "",
    "Enter the file name containing customer information.",
    "Enter the file name containing the product information.",
    "Enter the customer's name.",
    "Enter the payee's name (this is who will receive the bill).",
};

constexpr std::array<std::string_view, 5> AddressMemoHints{
    "",
    "",
    "",
    "Enter the customer's company name and full address.",
    "Enter the payee's company name and full address.",
};

template <std::size_t N>
std::string_view at(const std::array<std::string_view, N>& table, int index)
{
    // The sign is tested before the cast below, which would turn a negative index into a huge one.
    if (index < 0 || index >= static_cast<int>(N))
        return {};
    return table[static_cast<std::size_t>(index)];
}

} // namespace

std::string_view back(int index)
{
    return at(BackHints, index);
}

std::string_view next(int index)
{
    return at(NextHints, index);
}

std::string_view entryField(int index)
{
    return at(EntryFieldHints, index);
}

std::string_view addressMemo(int index)
{
    return at(AddressMemoHints, index);
}

} // namespace bexa::StepHints
