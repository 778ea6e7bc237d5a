#pragma once

#include "report/TextMetrics.h"

#include <QFontMetrics>

#include <optional>

namespace bexa {

// Qt's font metrics of pixel-sized fonts; the last font's metrics are kept, since a
// report measures many texts in one font.
class QtTextMetrics : public TextMetrics {
public:
    int width(const DeviceFont& font, QStringView text) const override;
    int height(const DeviceFont& font) const override;
    int ascent(const DeviceFont& font) const override;

private:
    const QFontMetrics& metricsFor(const DeviceFont& font) const;

    mutable DeviceFont m_font;
    mutable std::optional<QFontMetrics> m_metrics;
};

} // namespace bexa
