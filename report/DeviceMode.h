#pragma once

#include <QPageLayout>
#include <QString>

namespace bexa {

// A copy of a printer's device settings, as the printing forms read them. A zero record
// (default-constructed) is what a failed request hands out.
struct DeviceMode {
    QString deviceName;
    int printQuality = 0; // dots per inch
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int paperSize = 0; // paper code of the paper table; customPaperSize for other sizes
    bool paperDimensionsGiven = false; // the driver set paperWidth and paperLength itself
    int paperWidth = 0; // tenths of a millimetre
    int paperLength = 0;
    QString formName;

    static constexpr int customPaperSize = 256;

    bool operator==(const DeviceMode&) const = default;
};

} // namespace bexa
