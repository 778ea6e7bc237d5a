#include "widgets/GlyphImages.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

const GlyphImages::Colours colours{QColor(192, 192, 192), QColor(255, 255, 255), QColor(128, 128, 128)};

TEST(GlyphImages, CellCountFollowsTheGlyphsShape)
{
    const struct {
        QSize size;
        int before;
        int after;
    } cases[] = {{{64, 16}, 1, 4}, {{80, 16}, 3, 1}, {{20, 16}, 3, 3},
                 {{32, 16}, 1, 2}, {{16, 16}, 4, 1}, {{0, 0}, 2, 2}};
    for (const auto& [size, before, after] : cases) {
        const QImage glyph = size.isEmpty() ? QImage() : QImage(size, QImage::Format_ARGB32);
        EXPECT_EQ(GlyphImages::NumGlyphsFor(glyph, before), after) << size.width() << "x" << size.height();
    }
}

TEST(GlyphImages, GrayUsesTheLumaWeights)
{
    const struct {
        QRgb colour;
        int gray;
    } cases[] = {{qRgb(255, 0, 0), 76}, {qRgb(0, 0, 255), 28}, {qRgb(0, 255, 0), 150},
                 {qRgb(255, 255, 255), 255}, {qRgb(10, 20, 30), 18}};
    for (const auto& [colour, gray] : cases) {
        QImage pixel(1, 1, QImage::Format_ARGB32);
        pixel.setPixel(0, 0, colour);
        EXPECT_EQ(GlyphImages::GrayBitmap(pixel).pixel(0, 0), qRgb(gray, gray, gray)) << qRed(colour);
    }
}

TEST(GlyphImages, GrayKeepsAColourWhoseGrayMatchesTheTransparentColours)
{
    // Orange (160, 96, 0) and magenta (255, 0, 255) both gray to 104.
    QImage glyph(4, 4, QImage::Format_ARGB32);
    glyph.fill(qRgb(255, 0, 255));
    glyph.setPixel(1, 1, qRgb(160, 96, 0));
    GlyphImages images;
    images.BuildImages(glyph, 1, {Qt::lightGray, Qt::white, Qt::darkGray});
    const QImage& gray = images.image(images.grayIndex());
    EXPECT_EQ(qAlpha(gray.pixel(0, 3)), 0) << "the background stays transparent";
    EXPECT_EQ(gray.pixel(1, 1), qRgb(104, 104, 104)) << "the orange pixel stays, grayed";
}

// A 6 x 5 glyph on a teal background: a white-filled box with a dark-red outline.
QImage boxGlyph()
{
    QImage glyph(6, 5, QImage::Format_ARGB32);
    glyph.fill(qRgb(0, 128, 128));
    for (int x = 1; x <= 4; ++x)
        for (int y = 1; y <= 3; ++y)
            glyph.setPixel(x, y, (x == 1 || x == 4 || y == 1 || y == 3) ? qRgb(128, 0, 0) : qRgb(255, 255, 255));
    return glyph;
}

TEST(GlyphImages, DisabledImageIsTheShapeEmbossed)
{
    const QImage disabled = GlyphImages::MakeDisabledBitmap(boxGlyph(), colours);
    // Shape pixels (the outline) in shadow; one right and down of them, where that is not
    // shape, highlight; the rest (background and the white inside) in the face colour.
    const char* expected[] = {"ffffff", "fSSSSf", "fSHHSH", "fSSSSH", "ffHHHH"};
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            const char kind = expected[y][x];
            const QColor want = kind == 'S' ? colours.shadow : kind == 'H' ? colours.highlight : colours.face;
            EXPECT_EQ(QColor(disabled.pixel(x, y)), want) << x << "," << y;
        }
    }
}

TEST(GlyphImages, ImagesAreCellsThenGrayThenDisabled)
{
    QImage glyph(10, 5, QImage::Format_ARGB32);
    glyph.fill(qRgb(0, 128, 128));
    glyph.setPixel(2, 2, qRgb(255, 0, 0));
    glyph.setPixel(7, 2, qRgb(0, 0, 255));
    GlyphImages images;
    images.BuildImages(glyph, 2, colours);
    ASSERT_EQ(images.count(), 4);
    EXPECT_EQ(images.image(0).size(), QSize(5, 5));
    EXPECT_EQ(images.image(0).pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(images.image(1).pixel(2, 2), qRgb(0, 0, 255));
    EXPECT_EQ(images.image(images.grayIndex()).pixel(2, 2), qRgb(76, 76, 76));
    EXPECT_EQ(QColor(images.image(images.disabledIndex()).pixel(2, 2)), colours.shadow);
    // The lower-left colour is transparent in every image.
    for (int index = 0; index < images.count(); ++index)
        EXPECT_EQ(qAlpha(images.image(index).pixel(0, 4)), 0) << index;
}

// A glyph as the style's icons come: drawn with an alpha channel on a transparent
// background, a black outline around a blue fill, half-transparent at its corners.
TEST(GlyphImages, AGlyphOnATransparentBackgroundKeepsItsShape)
{
    QImage glyph(6, 5, QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    for (int x = 1; x <= 4; ++x)
        for (int y = 1; y <= 3; ++y)
            glyph.setPixel(x, y, (x == 1 || x == 4 || y == 1 || y == 3) ? qRgb(0, 0, 0) : qRgb(0, 0, 255));
    glyph.setPixel(1, 1, qRgba(0, 0, 0, 60));
    GlyphImages images;
    images.BuildImages(glyph, 1, colours);
    const QImage& enabled = images.image(0);
    EXPECT_EQ(enabled.pixel(2, 1), qRgb(0, 0, 0)) << "the outline stays";
    EXPECT_EQ(enabled.pixel(2, 2), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(enabled.pixel(0, 0)), 0);
    EXPECT_EQ(images.image(images.grayIndex()).pixel(2, 1), qRgb(0, 0, 0)) << "gray keeps the outline";
    // Disabled: the outline and the fill in shadow, the highlight right and below where they
    // are not, the background transparent.
    const char* expected[] = {"......", "..SSS.", ".SSSSH", ".SSSSH", "..HHHH"};
    const QImage& disabled = images.image(images.disabledIndex());
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            const char kind = expected[y][x];
            if (kind == '.')
                EXPECT_EQ(qAlpha(disabled.pixel(x, y)), 0) << x << "," << y;
            else
                EXPECT_EQ(QColor(disabled.pixel(x, y)), kind == 'S' ? colours.shadow : colours.highlight)
                    << x << "," << y;
        }
    }
}

} // namespace
} // namespace bexa
