#pragma once

#include <QColor>
#include <QImage>

#include <vector>

namespace bexa {

// The images a flat glyph button draws from its glyph: the cells side by side in the
// glyph, then a gray and an embossed (disabled) copy of cell 0. Each image is masked by
// its transparent colour, the colour of its lower-left pixel, unless that pixel is itself
// transparent: a glyph drawn with an alpha channel keeps its own.
class GlyphImages {
public:
    struct Colours {
        QColor face;
        QColor highlight;
        QColor shadow;
    };

    // The cell count a new glyph implies: width / height when that is a whole number
    // (1 when above 4); otherwise the current count stays.
    static int NumGlyphsFor(const QImage& glyph, int currentNumGlyphs);
    // Every pixel becomes the gray (30 red + 59 green + 11 blue) / 100.
    static QImage GrayBitmap(const QImage& bitmap);
    // White, the corner colour and transparent pixels are background, the rest is the shape
    // (black), then embossed.
    static QImage MakeDisabledBitmap(const QImage& bitmap, const Colours& colours);
    // The glyph's shape (its black pixels) in highlight one pixel right and down, then in
    // shadow in place, over the face colour.
    static QImage EmbossBitmap(const QImage& bitmap, const Colours& colours);
    // The image with its transparent colour's pixels made fully transparent; as it is when
    // its lower-left pixel is transparent already.
    static QImage Masked(const QImage& image);

    void BuildImages(const QImage& glyph, int numGlyphs, const Colours& colours);

    bool isEmpty() const { return m_images.empty(); }
    int count() const { return static_cast<int>(m_images.size()); }
    const QImage& image(int index) const { return m_images.at(static_cast<std::size_t>(index)); }
    int grayIndex() const { return count() - 2; }
    int disabledIndex() const { return count() - 1; }

private:
    std::vector<QImage> m_images;
};

} // namespace bexa
