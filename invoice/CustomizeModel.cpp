/*
 * Answers the Customize dialog's questions about the invoice and passes its edits on to the
 * settings. Previews come from the invoice copy, while fonts, widths, margins and positions go
 * through the layout settings and header texts through the catalogue. Column edits pass through
 * the rebalancer, which works on the same layout object, so a changed width is visible to the next
 * read. The column methods depend on the width set, so readWidthSet has to run before them; until
 * then the set is Even.
 */
#include "invoice/CustomizeModel.h"

#include "platform/core/Formatting.h"

#include <stdexcept>

namespace bexa {

// Members are built in the order they are declared: m_layout must take the settings file before
// m_catalogue moves it away, and m_rebalancer needs m_layout to refer to.
CustomizeModel::CustomizeModel(IniFile settingsFile)
    : m_layout(settingsFile, SettingsReader::Customize)
    , m_catalogue(std::move(settingsFile), SettingsReader::Customize)
    , m_rebalancer(m_layout)
{
}

std::string CustomizeModel::headerValue(HeaderLine line) const
{
    if (!m_invoice.editable)
        return m_invoice.headerLines.at(static_cast<std::size_t>(line));
    return m_catalogue.headerText(line);
}

// Both the stored text and the invoice copy change, so headerValue returns the new text whether or
// not the invoice is editable.
void CustomizeModel::setHeaderValue(HeaderLine line, std::string_view text)
{
    m_catalogue.setHeaderText(line, text);
    m_invoice.headerLines.at(static_cast<std::size_t>(line)) = std::string(text);
}

TextSection CustomizeModel::fontSectionOf(ContentSection section)
{
    switch (section) {
    case ContentSection::BillTo:
    case ContentSection::ShipTo: return TextSection::BillShip;
    case ContentSection::LineItems: return TextSection::LineItems;
    case ContentSection::Notations: return TextSection::Notations;
    case ContentSection::StatementMessage: return TextSection::Statement;
    case ContentSection::NoAndDate: return TextSection::NoAndDate;
    }
    // Reached only by a value outside the enumeration. A new section needs a case here and in
    // sectionLines.
    throw std::invalid_argument("unknown invoice section");
}

std::vector<std::string> CustomizeModel::sectionLines(ContentSection section) const
{
    switch (section) {
    case ContentSection::BillTo: return m_invoice.billToLines;
    case ContentSection::ShipTo: return m_invoice.shipToLines;
    case ContentSection::LineItems: {
        const ProductRecord& item = m_invoice.sampleItem;
        return {item.ProductID, item.ProductName, item.Description,
                Format::floatToStrF(item.UnitCost, FloatFormat::Fixed, 15, 2)};
    }
    case ContentSection::Notations: return {m_invoice.notations};
    case ContentSection::StatementMessage: return {m_invoice.statementMessage};
    case ContentSection::NoAndDate: return {m_invoice.invoiceNumber, m_invoice.invoiceDate};
    }
    throw std::invalid_argument("unknown invoice section");
}

bool CustomizeModel::hasTabPosition(ContentSection section)
{
    return section == ContentSection::BillTo || section == ContentSection::ShipTo;
}

// Sections without a tab position read as 0, whereas setTabPosition throws for them;
// hasTabPosition tells the two kinds apart.
int CustomizeModel::tabPosition(ContentSection section) const
{
    if (section == ContentSection::BillTo)
        return m_layout.billToTabPosition();
    if (section == ContentSection::ShipTo)
        return m_layout.shipToTabPosition();
    return 0;
}

void CustomizeModel::setTabPosition(ContentSection section, int quarterInches)
{
    if (section == ContentSection::BillTo)
        m_layout.setBillToTabPosition(quarterInches);
    else if (section == ContentSection::ShipTo)
        m_layout.setShipToTabPosition(quarterInches);
    else
        throw std::invalid_argument("the section has no tab position");
}

int CustomizeModel::columnWidth(Heading column) const
{
    // The answer is 0 without looking at the settings, whatever width may be stored for a column
    // that the set leaves out.
    if (!ColumnWidthRebalancer::prints(m_widthSet, column))
        return 0;
    return m_layout.columnWidth(column, m_widthSet);
}

bool CustomizeModel::columnWidthEditable(Heading column) const
{
    return column != Heading::Description && ColumnWidthRebalancer::prints(m_widthSet, column);
}

ColumnWidthRebalancer::Result CustomizeModel::applyColumnWidth(Heading column,
                                                               std::string_view text)
{
    // Throws for a column that columnWidthEditable refuses, so callers ask that first.
    return m_rebalancer.apply(m_widthSet, column, text);
}

int CustomizeModel::margin(Margin margin) const
{
    if (margin == Margin::Top)
        return m_layout.topMargin();
    // The bottom margin belongs to the current format, so after a change of format the same call
    // reads another setting. The top margin is shared by the formats.
    return m_layout.bottomMargin(m_layout.currentFormat());
}

bool CustomizeModel::marginEditable(Margin margin) const
{
    return margin == Margin::Top || LayoutSettings::hasBottomMargin(m_layout.currentFormat());
}

void CustomizeModel::setMargin(Margin margin, int value)
{
    if (margin == Margin::Top)
        m_layout.setTopMargin(value);
    else
        m_layout.setBottomMargin(m_layout.currentFormat(), value);
}

int CustomizeModel::envelopePosition(EnvelopeAxis axis) const
{
    return axis == EnvelopeAxis::FromLeft ? m_layout.envelopeAddressLeft()
                                          : m_layout.envelopeAddressTop();
}

bool CustomizeModel::applyEnvelopePosition(EnvelopeAxis axis, std::string_view text)
{
    // Text that is no number leaves -1 in place and so fails the same range test as a number out
    // of range. "100" is stored as it is; "101" and "abc" both store 0 and return false.
    long long value = -1;
    try {
        value = Format::strToInt(text);
    } catch (const ConvertError&) {
    }
    const bool valid = value >= 0 && value <= 100;
    const int stored = valid ? static_cast<int>(value) : 0;
    if (axis == EnvelopeAxis::FromLeft)
        m_layout.setEnvelopeAddressLeft(stored);
    else
        m_layout.setEnvelopeAddressTop(stored);
    return valid;
}

} // namespace bexa
