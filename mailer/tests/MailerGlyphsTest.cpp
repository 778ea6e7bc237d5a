/*
 * Draws six tool bar glyphs on a button, enabled and then disabled, and counts the near-black
 * pixels of each picture: some must show while enabled and none while disabled.
 */
#include "mailer/MailerGlyphs.h"
#include "widgets/TTransparentButton.h"

#include <QImage>

#include <gtest/gtest.h>

namespace bexa {
namespace {

// Counts pixels more than half opaque whose red, green and blue are all below 40: (39, 39, 39)
// counts, (40, 0, 0) does not. Transparent pixels are left out, whatever color they carry.
int blackPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) > 128 && qRed(pixel) < 40 && qGreen(pixel) < 40 && qBlue(pixel) < 40)
                ++count;
        }
    }
    return count;
}

// A disabled tool bar button shows its picture embossed in gray, never as it looks when
// it can be used.
TEST(MailerGlyphs, DisabledButtonsLookDisabled)
{
    using MailerGlyphs::Glyph;
    for (const Glyph which : {Glyph::Open, Glyph::LoadAll, Glyph::View, Glyph::Send, Glyph::Exit, Glyph::Help}) {
        TTransparentButton button;
        button.setFixedSize(25, 25);
        button.SetAutoGray(false);
        button.SetGlyph(MailerGlyphs::glyph(which));
        button.SetNumGlyphs(2);
        const QImage enabled = button.grab().toImage();
        button.setEnabled(false);
        const QImage disabled = button.grab().toImage();
        // Without this check a button that draws nothing at all would pass the next one.
        EXPECT_GT(blackPixels(enabled), 0) << static_cast<int>(which);
        EXPECT_EQ(blackPixels(disabled), 0) << static_cast<int>(which);
    }
}

} // namespace
} // namespace bexa
