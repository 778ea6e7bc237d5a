/*
 * Builds the descriptions of the invoice and envelope settings: section, key, default and, where
 * readers disagree, a default per reader. No file is read here; a caller passes the result to a
 * settings store, which does the reading or writing. Section names come from the sectionOf()
 * overloads, and fonts for header lines and text sections share one builder. Arguments that pick a
 * table entry are checked, so a wrong one throws before a setting exists.
 */
#include "records/LayoutSettingKeys.h"

#include "records/BottomMarginKeys.h"

#include <array>
#include <stdexcept>

namespace bexa {

std::string_view sectionOf(TextSection section)
{
    static constexpr std::array<std::string_view, 6> sections{
        "BillShip", "LineItems", "Notations", "Statement", "NoAndDate", "LineItemHeader"};
    // The names stand in the order of the TextSection enumerators, so both must change together;
    // at() throws for a value beyond the table.
    return sections.at(static_cast<std::size_t>(section));
}

} // namespace bexa

namespace bexa::LayoutSettingKeys {

namespace {

using Text = std::string_view;
using enum SettingsReader;

constexpr Text kTabPosition = "TabPosition";

// Section texts take a missing size as 10, whatever the section's own default.
FontKeys fontIn(Text section, int size, IntegerSetting style)
{
    // The size passed in is the general default, and the InvoiceSectionText reader gets 10
    // instead. A header line without a stored size therefore reads as 12 for the invoice form but
    // 10 for that reader.
    return {{{section, "FontName"}, "Arial"},
            {{section, "FontSize"}, size, {{InvoiceSectionText, 10}}},
            style,
            {{section, "FontColor"}, 0}};
}

SettingKey envelopeLineKey(int line)
{
    static constexpr std::array<Text, 6> keys{"AddressLine1", "AddressLine2", "AddressLine3",
                                              "AddressLine4", "AddressLine5", "AddressLine6"};
    if (line < 0 || line > 6)
        throw std::out_of_range("envelope address line out of range");
    if (line == 0)
        return envelopeContactNameKey;
    return {envelopeContactNameKey.section, keys[static_cast<std::size_t>(line - 1)]};
}

// The item columns in the order of the width tables.
std::size_t columnIndex(Heading column)
{
    switch (column) {
    case Heading::Qty: return 0;
    case Heading::PartNumber: return 1;
    case Heading::ProductName: return 2;
    case Heading::Description: return 3;
    case Heading::UnitCost: return 4;
    case Heading::Discount: return 5;
    case Heading::Total: return 6;
    // Bill To and Ship To are headings but not item columns, so they leave the switch and throw.
    case Heading::BillTo:
    case Heading::ShipTo: break;
    }
    throw std::invalid_argument("heading without a column width");
}

} // namespace

IntegerSetting headerTabPosition(HeaderLine line)
{
    return {{sectionOf(line), kTabPosition}, 0};
}

IntegerSetting headerLineFeeds(HeaderLine line)
{
    return {{sectionOf(line), "LineFeeds"}, 1};
}

FontKeys headerFont(HeaderLine line)
{
    const Text section = sectionOf(line);
    return fontIn(section, 12, {{section, "FontStyle"}, 0});
}

IntegerSetting headerOnInvoice(HeaderLine line)
{
    return {{sectionOf(line), "ShowOnInvoice"}, 1};
}

IntegerSetting headerOnEnvelope(HeaderLine line)
{
    return {{sectionOf(line), "ShowOnEnvelope"}, 1, {{InvoiceForm, 2}}};
}

FontKeys sectionFont(TextSection textSection)
{
    const Text section = sectionOf(textSection);
    // Only the line item header defaults to size 12; the other sections default to 10.
    const bool heading = textSection == TextSection::LineItemHeader;
    return fontIn(section, heading ? 12 : 10, {{section, "FontStyle"}, 0});
}

IntegerSetting billToTabPosition()
{
    return {{sectionOf(Heading::BillTo), kTabPosition}, 0};
}

IntegerSetting shipToTabPosition()
{
    // The invoice form and the Customize dialog take 19 quarter inches, or 4.75 inches, when the
    // key is missing; other readers take 0.
    return {{sectionOf(Heading::ShipTo), kTabPosition}, 0, {{InvoiceForm, 19}, {Customize, 19}}};
}

std::string_view widthSetName(WidthSet set)
{
    static constexpr std::array<Text, 3> names{"EvenFormatWidth", "OddFormatWidth",
                                               "CustomFormatWidth"};
    return names.at(static_cast<std::size_t>(set));
}

IntegerSetting columnWidth(Heading column, WidthSet set)
{
    // Qty, Part No., Product, Description, Unit Price, Discount, Total.
    static constexpr std::array<std::array<int, 7>, 3> widths{{
        {7, 10, 20, 39, 13, 0, 11},
        {7, 0, 27, 38, 14, 0, 14},
        {7, 0, 20, 39, 13, 10, 11},
    }};
    // For example, Discount is column 5: the Custom row gives 10, the Even and Odd rows give 0.
    const int fallback = widths.at(static_cast<std::size_t>(set)).at(columnIndex(column));
    return {{sectionOf(column), widthSetName(set)}, fallback};
}

bool hasBottomMargin(int format)
{
    return format >= 0 && static_cast<std::size_t>(format) < BottomMarginKeys.size();
}

IntegerSetting bottomMargin(int format)
{
    // Checked first because the array access below does not check its index.
    if (!hasBottomMargin(format))
        throw std::invalid_argument("invoice format without a bottom-margin setting");
    return {{"PageMargins", BottomMarginKeys[static_cast<std::size_t>(format)]},
            invoiceFormBottomMargin};
}

BoolSetting suppressed(SuppressedItem item)
{
    static constexpr std::array<Text, 5> keys{"InvoiceNumber", "ShippingMethod", "CustomerID",
                                              "PaymentTerms", "EnvelopeReturnAddress"};
    const SettingKey where{"Suppression", keys.at(static_cast<std::size_t>(item))};
    // With no stored value, the invoice form and the Customize dialog leave the customer ID off,
    // while other readers print it.
    if (item == SuppressedItem::CustomerID)
        return {where, false, {{InvoiceForm, true}, {Customize, true}}};
    return {where, false};
}

BoolSetting envelopeAddressLine(int line)
{
    if (line < 1)
        throw std::out_of_range("envelope address line out of range");
    return {envelopeLineKey(line), true};
}

IntegerSetting envelopeLineSwitch(int line)
{
    // Uses the same keys as envelopeAddressLine() and envelopeContactName, but reads a number so
    // that 2 and above stay distinct from 1.
    return {envelopeLineKey(line), 1};
}

} // namespace bexa::LayoutSettingKeys
