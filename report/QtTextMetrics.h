#pragma once

#include "report/TextMetrics.h"

#include <QFontMetricsF>

#include <array>
#include <optional>

namespace bexa {

// Qt's font metrics of pixel-sized fonts. A width is the sum of the characters' advances
// (kerning is off, as in the original's text extents); a report measures many texts in one
// font, so the last font's advances of the first 256 characters are kept.
class QtTextMetrics : public TextMetrics {
public:
    int width(const DeviceFont& font, QStringView text) const override;
    int height(const DeviceFont& font) const override;
    int ascent(const DeviceFont& font) const override;

private:
    const QFontMetricsF& metricsFor(const DeviceFont& font) const;

    mutable DeviceFont m_font;
    mutable std::optional<QFontMetricsF> m_metrics;
    mutable std::array<qreal, 256> m_advances{};
    mutable int m_height = 0;
    mutable int m_ascent = 0;
};

} // namespace bexa
