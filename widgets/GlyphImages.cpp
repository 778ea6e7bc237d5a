/*
 * Turns a strip of equally wide cells into the list of images a button draws from. BuildImages
 * cuts the strip, sends the first cell through the gray and the embossing steps as well, and masks
 * what it stores. The pixel loops work on 32-bit copies, so a scan line can be read as QRgb.
 * Colours are compared with alpha forced to 255, so only red, green and blue count there.
 */
#include "widgets/GlyphImages.h"

#include <algorithm>

namespace bexa {

namespace {

// An image that already has this format comes back sharing its pixels. The non-const scanLine()
// detaches it before the first write, so the caller's image stays unchanged.
QImage asRgb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

QRgb opaque(QRgb pixel)
{
    return pixel | 0xFF000000u;
}

// More see-through than not: background of a glyph drawn with an alpha channel.
bool transparent(QRgb pixel)
{
    return qAlpha(pixel) < 128;
}

} // namespace

int GlyphImages::NumGlyphsFor(const QImage& glyph, int currentNumGlyphs)
{
    // The height is tested first, as the remainder by zero is undefined. 64 x 16 gives 4 cells, 80
    // x 16 gives 5 and so 1, and 40 x 16 keeps the current count.
    if (glyph.height() <= 0 || glyph.width() % glyph.height() != 0)
        return currentNumGlyphs;
    const int cells = glyph.width() / glyph.height();
    return cells > 4 ? 1 : cells;
}

QImage GlyphImages::GrayBitmap(const QImage& bitmap)
{
    QImage gray = asRgb(bitmap);
    for (int y = 0; y < gray.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(gray.scanLine(y));
        for (int x = 0; x < gray.width(); ++x) {
            // The weights add up to 100, so the level stays within 0 to 255; pure red gives 7650 /
            // 100 = 76.
            const int level = (30 * qRed(line[x]) + 59 * qGreen(line[x]) + 11 * qBlue(line[x])) / 100;
            line[x] = qRgba(level, level, level, qAlpha(line[x]));
        }
    }
    return gray;
}

QImage GlyphImages::MakeDisabledBitmap(const QImage& bitmap, const Colours& colours)
{
    QImage shape = asRgb(bitmap);
    if (shape.isNull())
        return shape;
    // On a transparent background the corner is no colour: its pixels would read as black,
    // the shape's colour, and the whole glyph would become one block.
    const QRgb corner = shape.pixel(0, 0);
    const bool cornerIsColour = !transparent(corner);
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < shape.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shape.scanLine(y));
        for (int x = 0; x < shape.width(); ++x) {
            const QRgb pixel = line[x];
            const bool background = transparent(pixel) || opaque(pixel) == white
                                    || (cornerIsColour && opaque(pixel) == opaque(corner));
            line[x] = background ? white : qRgb(0, 0, 0);
        }
    }
    return EmbossBitmap(shape, colours);
}

QImage GlyphImages::EmbossBitmap(const QImage& bitmap, const Colours& colours)
{
    const QImage source = asRgb(bitmap);
    QImage embossed(source.size(), QImage::Format_ARGB32);
    embossed.fill(colours.face);
    // Alpha is ignored here, which suits MakeDisabledBitmap: it passes in only opaque black and
    // white.
    const auto isShape = [&source](int x, int y) {
        return opaque(source.pixel(x, y)) == qRgb(0, 0, 0);
    };
    // The highlight pass must finish before the shadow pass, which overwrites it where both fall.
    // For shape pixels (3, 3) and (4, 4) the highlight goes to (4, 4) and (5, 5); the shadow then
    // takes (3, 3) and (4, 4), so only (5, 5) stays highlighted.
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            if (isShape(x, y) && x + 1 < source.width() && y + 1 < source.height())
                embossed.setPixel(x + 1, y + 1, colours.highlight.rgb());
        }
    }
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            if (isShape(x, y))
                embossed.setPixel(x, y, colours.shadow.rgb());
        }
    }
    return embossed;
}

QImage GlyphImages::Masked(const QImage& image)
{
    QImage masked = asRgb(image);
    if (masked.isNull())
        return masked;
    const QRgb lowerLeft = masked.pixel(0, masked.height() - 1);
    // A glyph drawn on a transparent background brings its own mask; its black lines are
    // no transparent colour.
    if (transparent(lowerLeft))
        return masked;
    const QRgb transparentColour = opaque(lowerLeft);
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x) {
            if (opaque(line[x]) == transparentColour)
                line[x] = 0;
        }
    }
    return masked;
}

void GlyphImages::BuildImages(const QImage& glyph, int numGlyphs, const Colours& colours)
{
    // A null glyph leaves the images built before in place.
    if (glyph.isNull())
        return;
    m_images.clear();
    // The division drops a remainder: 50 pixels in 4 cells gives 12 each, and the last 2 columns
    // are not used. A count of zero or less is treated as one cell.
    const int cellWidth = numGlyphs > 0 ? glyph.width() / numGlyphs : glyph.width();
    QImage grayGlyph;
    QImage disabledGlyph;
    for (int cell = 0; cell < std::max(numGlyphs, 1); ++cell) {
        const QImage cellImage = glyph.copy(cell * cellWidth, 0, cellWidth, glyph.height());
        if (cell == 0) {
            // Masked before it is grayed: a colour whose gray matches the transparent
            // colour's gray would otherwise vanish with it.
            grayGlyph = GrayBitmap(Masked(cellImage));
            disabledGlyph = MakeDisabledBitmap(cellImage, colours);
        }
        m_images.push_back(Masked(cellImage));
    }
    // These two must come last and in this order, because grayIndex() and disabledIndex() count
    // back from the end: with 2 cells, gray is 2 and disabled is 3.
    m_images.push_back(grayGlyph);
    m_images.push_back(Masked(disabledGlyph));
}

} // namespace bexa
