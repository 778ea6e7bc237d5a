#pragma once

#include "report/FontSpec.h"

#include <QFont>

namespace bexa {

// A font resolved for one device: its em height in that device's pixels.
struct DeviceFont {
    QString name = QStringLiteral("MS Sans Serif");
    int pixelHeight = 11;
    QColor color = Qt::black;
    FontStyles style = 0;

    static DeviceFont fromFont(const FontSpec& font, int pixelHeight);
    // Kerning off: widths add up as the original's text extents did.
    QFont toQFont() const;

    friend bool operator==(const DeviceFont&, const DeviceFont&) = default;
};

} // namespace bexa
