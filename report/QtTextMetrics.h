#pragma once

#include "report/TextMetrics.h"

#include <QFontMetricsF>

#include <array>
#include <cstdint>
#include <vector>

namespace bexa {

// Qt's font metrics of pixel-sized fonts. A width is the sum of the characters' advances
// (kerning is off, as in the original's text extents). A report measures in a few fonts
// by turns (the printer's, the screen's its cells are broken with, smaller sizes of a
// text fitted into its room), so the fonts last used keep their metrics and the advances
// of their first 256 characters.
class QtTextMetrics : public TextMetrics {
public:
    int width(const DeviceFont& font, QStringView text) const override;
    int height(const DeviceFont& font) const override;
    int ascent(const DeviceFont& font) const override;

private:
    struct Measured {
        explicit Measured(const DeviceFont& font);

        DeviceFont font;
        QFontMetricsF metrics;
        std::array<qreal, 256> advances;
        int height;
        int ascent;
        std::uint64_t lastUse = 0;
    };
    Measured& measured(const DeviceFont& font) const;

    mutable std::vector<Measured> m_fonts;
    mutable std::size_t m_last = 0;
    mutable std::uint64_t m_uses = 0;
};

} // namespace bexa
