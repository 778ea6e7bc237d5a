#include "report/QtTextMetrics.h"

#include <gtest/gtest.h>

#include <vector>

namespace bexa {
namespace {

struct Measure {
    int width;
    int height;
    int ascent;
    friend bool operator==(const Measure&, const Measure&) = default;
};

Measure measure(const QtTextMetrics& metrics, const DeviceFont& font, const QString& text)
{
    return {metrics.width(font, text), metrics.height(font), metrics.ascent(font)};
}

// A layout measures in many fonts by turns, more than one metrics object keeps: every
// font still measures as it does in a metrics object of its own.
TEST(QtTextMetricsTest, FontsMeasuredByTurnsMeasureAsEachAlone)
{
    std::vector<DeviceFont> fonts;
    for (int size = 6; size < 46; ++size)
        fonts.push_back(DeviceFont{QStringLiteral("Arial"), size * 3, Qt::black, size % 2 != 0 ? fsBold : 0u});
    fonts.push_back(DeviceFont{QStringLiteral("Courier New"), 50, Qt::black, fsItalic});
    const QString text = QStringLiteral("Stainless bolt, model 12; %1 zinc").arg(QChar(0x20AC));

    std::vector<Measure> alone;
    for (const DeviceFont& font : fonts)
        alone.push_back(measure(QtTextMetrics(), font, text));

    QtTextMetrics shared;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < fonts.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", font " << i);
            EXPECT_EQ(measure(shared, fonts[i], text), alone[i]);
            // The first font between the others, as a cell's screen font between printed texts.
            EXPECT_EQ(measure(shared, fonts[0], text), alone[0]);
            DeviceFont coloured = fonts[i];
            coloured.color = Qt::red;
            EXPECT_EQ(measure(shared, coloured, text), alone[i]);
        }
    }
    EXPECT_GT(alone[1].width, alone[0].width);
}

} // namespace
} // namespace bexa
