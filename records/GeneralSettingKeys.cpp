/*
 * Builds the descriptions of those settings whose section, key or defaults depend on an argument;
 * the settings file is neither read nor written here. The functions that take a number or an
 * enumerator turn it into an index into fixed tables, so the order of each table must follow the
 * numbering of its argument. A number outside the accepted ones throws std::out_of_range.
 */
#include "records/GeneralSettingKeys.h"

#include "records/BusinessTypePresets.h"

#include <algorithm>
#include <array>

namespace bexa::GeneralSettingKeys {

namespace {

using Text = std::string_view;
using enum SettingsReader;

// Turns a number counted from first into an index from 0: tax 2 of 1 to 2 gives 1. The callers
// index their arrays unchecked and rely on this test.
std::size_t checkedIndex(int number, int first, int last, const char* what)
{
    if (number < first || number > last)
        throw std::out_of_range(what);
    return static_cast<std::size_t>(number - first);
}

} // namespace

// The options dialog and the setup share one set of sample texts and the wizard has another; a
// reader not listed gets the empty default.
TextSetting headerText(HeaderLine line)
{
    static constexpr std::array<Text, 6> dialogDefaults{
        "My Company Name Here",        "My Street Address",    "My Suite Number",
        "My City, State, Postal Code", "Phone: 000-555-00000", placeholderWebAddress};
    static constexpr std::array<Text, 6> wizardDefaults{
        "My Company", "111 Main Street", "Suite 200", "Cincinnati, OH", "41000", "USA"};
    const auto index = static_cast<std::size_t>(line);
    return {{sectionOf(line), "Value"},
            "",
            {{Options, dialogDefaults.at(index)},
             {Setup, dialogDefaults.at(index)},
             {Wizard, wizardDefaults.at(index)}}};
}

TextSetting taxName(int tax)
{
    static constexpr std::array<Text, 2> keys{"Tax1Name", "Tax2Name"};
    static constexpr std::array<Text, 2> names{"Tax 1", "Tax 2"};
    const std::size_t index = checkedIndex(tax, 1, 2, "tax number out of range");
    return {{"Taxes", keys[index]}, names[index]};
}

// The key doubles as the default word, except in the two cases below.
TextSetting translation(TranslatedWord word)
{
    static constexpr std::array<Text, 10> keys{"Account",  "Balance",  "Credit", "Date",
                                               "Estimate", "Number",   "Shipping",
                                               "Subtotal", "Terms",    "Total"};
    const Text key = keys.at(static_cast<std::size_t>(word));
    const SettingKey where{"Translate", key};
    // The key stays "Total"; only the default differs from it.
    if (word == TranslatedWord::Total)
        return {where, "Total Due"};
    // Without a stored word the invoice form gets an empty text here, while other readers get
    // "Terms".
    if (word == TranslatedWord::Terms)
        return {where, key, {{InvoiceForm, ""}}};
    return {where, key};
}

TextSetting headingText(Heading heading)
{
    // The printed headings; the wizard's grid and the data editor's CSV headers use their
    // own names and read no Total, Discount, Bill To or Ship To.
    static constexpr std::array<Text, 9> printed{
        "Qty",   "Part No.", "Product", "Description", "Unit Price",
        "Total", "Discount", "Bill To", "Ship To"};
    static constexpr std::array<Text, 9> grid{
        "Quantity", "Product ID", "Product Name", "Description", "Unit Cost", "", "", "", ""};
    const auto index = static_cast<std::size_t>(heading);
    const SettingKey where{sectionOf(heading), "Value"};
    if (heading == Heading::ShipTo)
        return {where, printed.at(index), {{Wizard, ""}, {DataEditor, ""}}};
    // The readers share one stored value and differ only in the default: entry 4 is "Unit Cost"
    // for the wizard and the data editor and "Unit Price" for the rest.
    return {where, printed.at(index), {{Wizard, grid.at(index)}, {DataEditor, grid.at(index)}}};
}

// The table also names steps 3 and 5, which are refused below, so that step - 1 remains the index
// of every key: step 4 gives index 3, "cbStep4".
IntegerSetting replacedStep(int step)
{
    static constexpr std::array<Text, 9> keys{"cbStep1", "cbStep2", "cbStep3", "cbStep4", "cbStep5",
                                              "cbStep6", "cbStep7", "cbStep8", "cbStep9"};
    // This check also keeps the index within the table, since the replaceable steps all lie
    // between 1 and 9.
    if (std::find(replaceableSteps.begin(), replaceableSteps.end(), step) == replaceableSteps.end())
        throw std::out_of_range("wizard step that cannot be replaced");
    return {{"Default", keys[static_cast<std::size_t>(step - 1)]}, 0};
}

TextSetting labelOnTop(int step)
{
    static constexpr std::array<Text, 4> keys{"Step 1", "Step 2", "Step 3", "Step 4"};
    const std::size_t index = checkedIndex(step, 1, 4, "wizard step without a caption setting");
    // The default is the product invoice's caption whatever business type is stored, as no setting
    // is consulted here.
    const auto labels = BusinessTypePresets::labelsOnTop(BusinessType::ProductInvoice,
                                                         SettingsDialog::Options);
    return {{"LabelOnTop", keys[index]}, labels[index]};
}

// The carrier's own text is the key, so each carrier has its own entry. The characters behind
// carrier must outlive the returned setting.
TextSetting shippingCharge(std::string_view carrier)
{
    return {{"Shipping", carrier}, "0.00"};
}

} // namespace bexa::GeneralSettingKeys
