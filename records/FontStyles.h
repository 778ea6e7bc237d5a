#pragma once

#include <array>

namespace bexa {

// The styles of a font, without the platform's font class.
struct FontStyleSet {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    friend bool operator==(const FontStyleSet&, const FontStyleSet&) = default;
};

// The eight style sets a stored "FontStyle" value stands for, by index.
inline constexpr std::array<FontStyleSet, 8> FontStyleTable{{
    {},
    {.bold = true},
    {.italic = true},
    {.underline = true},
    {.bold = true, .italic = true},
    {.italic = true, .underline = true},
    {.bold = true, .underline = true},
    {.bold = true, .italic = true, .underline = true},
}};

// The index of the set in the table; 0 for a set it lacks (any with strike-out).
int FontStyleIndex(const FontStyleSet& styles);
// The set a stored index stands for; regular for an index outside the table.
FontStyleSet FontStyleAt(int index);

} // namespace bexa
