#pragma once

#include "report/TextMetrics.h"

namespace bexa {

// Metrics that depend only on the font's pixel height, so layout arithmetic can be checked
// by hand: every character is pixelHeight / 2 wide (at least 1), the cell is
// pixelHeight + pixelHeight / 2 high, the ascent is pixelHeight.
class FixedTextMetrics : public TextMetrics {
public:
    int width(const DeviceFont& font, QStringView text) const override;
    int height(const DeviceFont& font) const override;
    int ascent(const DeviceFont& font) const override;

    static int characterWidth(int pixelHeight);
    static int cellHeight(int pixelHeight);
};

} // namespace bexa
