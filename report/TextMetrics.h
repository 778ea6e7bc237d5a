#pragma once

#include "report/DeviceFont.h"

#include <QStringView>

namespace bexa {

// Measures text in device pixels. The height is the cell height of the font (the
// "height of M" the layout advances by); the ascent places the baseline below a top edge.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual int width(const DeviceFont& font, QStringView text) const = 0;
    virtual int height(const DeviceFont& font) const = 0;
    virtual int ascent(const DeviceFont& font) const = 0;
};

} // namespace bexa
