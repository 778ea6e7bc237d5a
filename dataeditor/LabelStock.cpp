/*
 * Keeps the sheet layouts of the known label stocks in inches, looks them up by stock type and
 * converts a layout to other units. geometry() gives the inches as they stand in the table; a
 * caller wanting other units applies scaled() to the result.
 */
#include "dataeditor/LabelStock.h"

#include <array>

namespace bexa {

namespace {

struct StockRow {
    int rows, columns;
    // Spacing lies between columns and gap between rows. The second stock shows it: three widths
    // of 2.625, two spacings of 0.124 and two side margins of 0.188 make 8.499, the width of a
    // Letter sheet.
    float width, height, top, left, spacing, gap;
    bool round;
};

// The stock's enum value is the index, so rows must stand in enum order, with Custom directly
// after the last stock. A surplus row does not compile, but a missing one leaves zeros at the end.
constexpr std::array<StockRow, Custom> Stocks{{
    {4, 2, 3.375f, 2.323f, 0.583f, 0.688f, 0.374f, 0.167f, false}, // Avery5095
    {10, 3, 2.625f, 1.0f, 0.5f, 0.188f, 0.124f, 0.0f, false},      // Avery5160
    {10, 2, 4.0f, 1.0f, 0.5f, 0.149f, 0.176f, 0.0f, false},        // Avery5161
    {7, 2, 4.0f, 1.332f, 0.833f, 0.156f, 0.188f, 0.0f, false},     // Avery5162
    {5, 2, 4.0f, 2.0f, 0.5f, 0.2f, 0.1f, 0.0f, false},             // Avery5163
    {3, 2, 4.0f, 3.333f, 0.5f, 0.175f, 0.175f, 0.0f, false},       // Avery5164
    {1, 1, 8.499f, 10.999f, 0.0f, 0.0f, 0.0f, 0.0f, false},        // Avery5165
    {3, 3, 2.75f, 2.75f, 0.523f, 0.125f, 0.0f, 0.255f, false},     // Avery5196
    {6, 2, 4.0f, 1.5f, 1.0f, 0.166f, 0.166f, 0.0f, false},         // Avery5197
    {6, 2, 3.5f, 1.666f, 0.5f, 0.5f, 0.5f, 0.0f, false},           // Avery5198
    {5, 2, 3.063f, 1.833f, 0.917f, 1.069f, 0.236f, 0.0f, false},   // Avery5199
    {15, 2, 3.437f, 0.666f, 0.5f, 0.531f, 0.562f, 0.0f, false},    // Avery5266
    {20, 4, 1.75f, 0.5f, 0.5f, 0.312f, 0.291f, 0.0f, false},       // Avery5267
    {6, 4, 1.638f, 1.638f, 0.509f, 0.432f, 0.389f, 0.038f, true},  // Avery5293
    {4, 3, 2.5f, 2.5f, 0.452f, 0.254f, 0.254f, 0.036f, true},      // Avery5294
    {3, 2, 3.333f, 3.333f, 0.472f, 0.629f, 0.629f, 0.025f, true},  // Avery5295
    {4, 2, 3.5f, 2.166f, 1.166f, 0.75f, 0.0f, 0.0f, false},        // Avery5383
    {3, 2, 4.0f, 3.0f, 1.0f, 0.25f, 0.0f, 0.0f, false},            // Avery5384
    {4, 2, 4.0f, 2.166f, 1.166f, 0.25f, 0.0f, 0.0f, false},        // Avery5385
    {3, 1, 5.0f, 3.0f, 1.0f, 1.75f, 0.0f, 0.0f, false},            // Avery5386
    {3, 1, 5.0f, 3.0f, 1.0f, 1.75f, 0.0f, 0.0f, false},            // Avery5388
    {2, 1, 6.0f, 4.0f, 1.5f, 1.25f, 0.0f, 0.0f, false},            // Avery5389
    {4, 2, 3.375f, 2.323f, 0.583f, 0.688f, 0.374f, 0.167f, false}, // Avery5395
    {10, 3, 2.832f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f, false},          // Avery5660
    {7, 2, 4.25f, 1.332f, 0.834f, 0.0f, 0.0f, 0.0f, false},        // Avery5662
    {5, 2, 4.25f, 2.0f, 0.5f, 0.0f, 0.0f, 0.0f, false},            // Avery5663
}};

} // namespace

LabelGeometry LabelGeometry::scaled(TUnits from, TUnits to) const
{
    if (from == to)
        return *this;
    const long double factor = unitsPerInch(to) / unitsPerInch(from);
    const auto scale = [factor](float length) { return static_cast<float>(length * factor); };
    // The copy carries over the row and column counts and the round flag, which have no unit. A
    // new length must be added to the list below, or it would stay in the old unit.
    LabelGeometry result = *this;
    for (float LabelGeometry::*length : {&LabelGeometry::labelWidth, &LabelGeometry::labelHeight,
                                         &LabelGeometry::topMargin, &LabelGeometry::leftMargin,
                                         &LabelGeometry::spacing, &LabelGeometry::gap})
        result.*length = scale(this->*length);
    return result;
}

namespace LabelStock {

LabelGeometry geometry(TLabelType stock)
{
    // Custom is one past the last row, so it has to leave before the lookup, where at() would
    // throw.
    if (stock == Custom)
        return {};
    const StockRow& row = Stocks.at(static_cast<std::size_t>(stock));
    // Filled by position: swapping two lengths here or in the struct would still compile and give
    // wrong sheets.
    return LabelGeometry{row.rows, row.columns, row.width, row.height, row.top,
                         row.left, row.spacing, row.gap, row.round};
}

} // namespace LabelStock
} // namespace bexa
