#pragma once

#include "records/LayoutSettings.h"

#include <string_view>

namespace bexa {

// Keeps an item table's widths adding up to 100 percent: a changed column takes its width
// and Description takes what the other printed columns leave.
class ColumnWidthRebalancer {
public:
    static constexpr int ResetWidth = 10;

    enum class Outcome {
        Written,     // the typed width is stored
        NotANumber,  // nothing stored; the field shows ResetWidth
        OutOfRange,  // the error was due; ResetWidth (or, when that does not fit either,
                     // nothing) is stored
    };
    struct Result {
        Outcome outcome = Outcome::Written;
        int shownWidth = 0; // what the width field shows afterwards
    };

    explicit ColumnWidthRebalancer(LayoutSettings& settings);

    // Whether the set prints the column at all.
    static bool prints(WidthSet set, Heading column);
    // The width of Description if column had width in the set.
    int descriptionWidthWith(WidthSet set, Heading column, int width) const;
    // Applies the text of the width field to a printed column other than Description.
    Result apply(WidthSet set, Heading column, std::string_view text);

private:
    bool fits(WidthSet set, Heading column, int width) const;
    void write(WidthSet set, Heading column, int width);

    LayoutSettings& m_settings;
};

} // namespace bexa
