/*
 * Applies a typed column width to the layout settings and recomputes Description so that the
 * printed columns still add up to 100. apply turns the text into a number, fits tests it against
 * the other stored widths, and only then does write store anything. A width that does not fit is
 * replaced by ResetWidth if that fits, and otherwise the settings stay as they were.
 */
#include "invoice/ColumnWidthRebalancer.h"

#include "platform/core/Formatting.h"

#include <array>
#include <stdexcept>

namespace bexa {

namespace {

constexpr std::array<Heading, 6> kSizedColumns{Heading::Qty,      Heading::PartNumber,
                                               Heading::ProductName, Heading::UnitCost,
                                               Heading::Discount, Heading::Total};

} // namespace

ColumnWidthRebalancer::ColumnWidthRebalancer(LayoutSettings& settings)
    : m_settings(settings)
{
}

bool ColumnWidthRebalancer::prints(WidthSet set, Heading column)
{
    switch (column) {
    case Heading::PartNumber: return set == WidthSet::Even;
    case Heading::Discount: return set == WidthSet::Custom;
    case Heading::BillTo:
    case Heading::ShipTo: return false;
    default: return true;
    }
}

// Uses the proposed width for column and the stored ones for the rest. With 10, 15, 10 and 10
// stored for the other columns, a proposed 30 takes 75 in all and leaves 25. A negative result
// means the columns do not fit.
int ColumnWidthRebalancer::descriptionWidthWith(WidthSet set, Heading column, int width) const
{
    int taken = 0;
    for (Heading other : kSizedColumns) {
        if (prints(set, other))
            taken += other == column ? width : m_settings.columnWidth(other, set);
    }
    return 100 - taken;
}

bool ColumnWidthRebalancer::fits(WidthSet set, Heading column, int width) const
{
    return width >= 0 && width <= 100 && descriptionWidthWith(set, column, width) >= 0;
}

void ColumnWidthRebalancer::write(WidthSet set, Heading column, int width)
{
    m_settings.setColumnWidth(column, set, width);
    // The column this set does not print is stored as 0, so no old width lingers there.
    m_settings.setColumnWidth(set == WidthSet::Custom ? Heading::PartNumber : Heading::Discount,
                              set, 0);
    m_settings.setColumnWidth(Heading::Description, set,
                              descriptionWidthWith(set, column, width));
}

ColumnWidthRebalancer::Result ColumnWidthRebalancer::apply(WidthSet set, Heading column,
                                                           std::string_view text)
{
    if (column == Heading::Description || !prints(set, column))
        throw std::invalid_argument("the column's width follows from the others");
    int width = 0;
    try {
        const long long value = Format::strToInt(text);
        // Clamping makes the cast to int safe, and a clamped value is still outside 0..100, so
        // fits refuses it.
        width = value < -1000 ? -1000 : value > 1000 ? 1000 : static_cast<int>(value);
    } catch (const ConvertError&) {
        return {Outcome::NotANumber, ResetWidth};
    }
    if (fits(set, column, width)) {
        write(set, column, width);
        return {Outcome::Written, width};
    }
    // If the other columns already take 95, ResetWidth would leave -5 for Description, so nothing
    // is written and the field goes back to the stored width.
    if (fits(set, column, ResetWidth)) {
        write(set, column, ResetWidth);
        return {Outcome::OutOfRange, ResetWidth};
    }
    return {Outcome::OutOfRange, m_settings.columnWidth(column, set)};
}

} // namespace bexa
