#pragma once

#include "report/ReportTypes.h"

namespace bexa {

// The stock label sheets, in the order the label window lists them.
enum TLabelType {
    Avery5095, Avery5160, Avery5161, Avery5162, Avery5163, Avery5164, Avery5165, Avery5196,
    Avery5197, Avery5198, Avery5199, Avery5266, Avery5267, Avery5293, Avery5294, Avery5295,
    Avery5383, Avery5384, Avery5385, Avery5386, Avery5388, Avery5389, Avery5395, Avery5660,
    Avery5662, Avery5663, Custom
};

// How labels lie on a sheet. The six lengths are in one unit; the left and top margins
// are also kept free on the right and at the bottom.
struct LabelGeometry {
    int rows = 10;
    int columns = 3;
    float labelWidth = 2.625f;
    float labelHeight = 1.0f;
    float topMargin = 0.5f;
    float leftMargin = 0.188f;
    float spacing = 0.124f; // between two labels of a row
    float gap = 0.0f;       // between two rows
    bool round = false;

    // The lengths of these in from, told in to.
    LabelGeometry scaled(TUnits from, TUnits to) const;
    friend bool operator==(const LabelGeometry&, const LabelGeometry&) = default;
};

namespace LabelStock {

// The printed geometry of a stock in inches; Custom has none of its own and gives a new
// sheet's.
LabelGeometry geometry(TLabelType stock);

} // namespace LabelStock
} // namespace bexa
