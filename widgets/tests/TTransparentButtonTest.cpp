/*
 * Checks a glyph button by sending it events and reading back the pixels it draws. Glyphs are
 * built from solid squares on teal, which is drawn transparent, so the position of the square
 * shows whether the button looks pressed and its colour shows which cell or effect was used.
 * Signal spies cover the other half: which event sequences count as a click. Events go directly to
 * the button, so a test can also deliver positions outside it, as happens during a drag with the
 * mouse held.
 */
#include "widgets/TTransparentButton.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace bexa {
namespace {

const QRgb teal = qRgb(0, 128, 128);
const QRgb red = qRgb(255, 0, 0);
const QRgb blue = qRgb(0, 0, 255);

// A glyph of cells 16 x 16: each a solid square of its colour on a teal background.
QImage glyphOf(std::initializer_list<QRgb> cells)
{
    QImage glyph(16 * static_cast<int>(cells.size()), 16, QImage::Format_ARGB32);
    glyph.fill(teal);
    int left = 0;
    for (const QRgb colour : cells) {
        for (int y = 4; y < 12; ++y)
            for (int x = 4; x < 12; ++x)
                glyph.setPixel(left + x, y, colour);
        left += 16;
    }
    return glyph;
}

// One 40 x 40 button at (10, 10) in a window that owns it. The button is created before the window
// is shown, so it becomes visible together with it.
class TTransparentButtonTest : public ::testing::Test {
protected:
    TTransparentButtonTest()
    {
        window.resize(200, 200);
        button = new TTransparentButton(&window);
        button->move(10, 10);
        button->SetGlyph(glyphOf({red}));
        window.show();
    }

    // The colour at the middle of the glyph as the button draws it now.
    QRgb glyphColour() const
    {
        const QImage image = button->grab().toImage();
        // The added pixel keeps the probe inside the square both in the normal and in the pressed
        // position, which is shifted by one. The alpha bits are set so that the value can be
        // compared with an opaque qRgb colour.
        return image.pixel(button->glyphRect().center() + QPoint(1, 1)) | 0xFF000000u;
    }

    // Where the glyph's square is drawn, found by its non-transparent pixels.
    QPoint squareTopLeft() const
    {
        const QImage image = button->grab().toImage();
        // Scans row by row and returns the first opaque pixel. Three pixels at each edge are
        // skipped so that the frame is not taken for the glyph, and (-1, -1) means that nothing
        // was found.
        for (int y = 3; y < image.height() - 3; ++y)
            for (int x = 3; x < image.width() - 3; ++x)
                if (qAlpha(image.pixel(x, y)) == 255)
                    return {x, y};
        return {-1, -1};
    }

    // held is the set of buttons down after the event, so a release has to pass Qt::NoButton. A
    // move carries no button of its own, as Qt defines it.
    void mouse(QEvent::Type type, QPoint position, Qt::MouseButtons held = Qt::LeftButton)
    {
        const Qt::MouseButton button_ = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, position, button->mapToGlobal(position), button_, held, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &event);
    }

    void hover(bool enter)
    {
        if (enter) {
            QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(button, &event);
        } else {
            QEvent event(QEvent::Leave);
            QCoreApplication::sendEvent(button, &event);
        }
    }

    QWidget window;
    TTransparentButton* button;
};

TEST_F(TTransparentButtonTest, NewButton)
{
    TTransparentButton fresh;
    EXPECT_EQ(fresh.size(), QSize(40, 40));
    EXPECT_TRUE(fresh.AutoGray());
    EXPECT_EQ(fresh.BorderWidth(), 1);
    EXPECT_FALSE(fresh.Down());
    EXPECT_EQ(fresh.FrameStyle(), TFrameStyle::fsExplorer);
    EXPECT_EQ(fresh.NumGlyphs(), 1);
    EXPECT_TRUE(fresh.ShowPressed());
    EXPECT_EQ(fresh.Spacing(), 2);
    EXPECT_EQ(fresh.TextAlign(), TTextAlign::ttaCenter);
    EXPECT_TRUE(fresh.Transparent());
    EXPECT_FALSE(fresh.WordWrap());
    EXPECT_FALSE(fresh.Movable());
}

TEST_F(TTransparentButtonTest, GlyphSitsWhereTheLayoutPutsIt)
{
    // The text side named by the alignment pushes the glyph to the opposite side. Centred in 40
    // pixels, a 16 pixel glyph starts at (40 - 16) / 2 = 12; at the near edge it starts at 2, and
    // at the far edge at 40 - 16 - 2 = 22.
    const struct {
        TTextAlign align;
        QPoint topLeft;
    } cases[] = {{TTextAlign::ttaCenter, {12, 12}},     {TTextAlign::ttaBottom, {12, 2}},
                 {TTextAlign::ttaBottomLeft, {12, 2}},  {TTextAlign::ttaTop, {12, 22}},
                 {TTextAlign::ttaTopRight, {12, 22}},   {TTextAlign::ttaLeft, {22, 12}},
                 {TTextAlign::ttaRight, {2, 12}}};
    for (const auto& [align, topLeft] : cases) {
        button->SetTextAlign(align);
        EXPECT_EQ(button->glyphRect(), QRect(topLeft, QSize(16, 16))) << int(align);
    }
    button->SetGlyph(glyphOf({red, blue}));
    // The number of cells follows from the image, 32 wide by 16 high, and the glyph rectangle
    // stays the size of one cell.
    EXPECT_EQ(button->NumGlyphs(), 2);
    EXPECT_EQ(button->glyphRect().size(), QSize(16, 16));
}

TEST_F(TTransparentButtonTest, ExplorerGlyphIsGrayUntilTheMouseIsOver)
{
    // Pure red turns into a gray of 76, roughly 0.3 x 255, so the gray follows the brightness of
    // the colour rather than one fixed tone.
    EXPECT_EQ(glyphColour(), qRgb(76, 76, 76));
    hover(true);
    EXPECT_EQ(glyphColour(), red);
    hover(false);
    EXPECT_EQ(glyphColour(), qRgb(76, 76, 76));

    button->SetAutoGray(false);
    EXPECT_EQ(glyphColour(), red);
    button->SetAutoGray(true);
    // AutoGray is on again here, yet the glyph keeps its colour without the mouse: graying applies
    // to the explorer frame and not to fsLight.
    button->SetFrameStyle(TFrameStyle::fsLight);
    EXPECT_EQ(glyphColour(), red);
}

TEST_F(TTransparentButtonTest, DisabledShowsTheEmbossedImageOrCellOne)
{
    button->SetAutoGray(false);
    button->setEnabled(false);
    const QImage embossed = button->grab().toImage();
    const QRect glyph = button->glyphRect();
    const QColor shadow = button->palette().color(QPalette::Active, QPalette::Dark);
    const QColor highlight = button->palette().color(QPalette::Active, QPalette::Light);
    // The square in shadow, its highlight one pixel right and down showing past it.
    EXPECT_EQ(embossed.pixel(glyph.topLeft() + QPoint(4, 4)), shadow.rgb());
    EXPECT_EQ(embossed.pixel(glyph.topLeft() + QPoint(12, 12)), highlight.rgb());
    EXPECT_EQ(qAlpha(embossed.pixel(glyph.topLeft() + QPoint(2, 2))), 0);

    // With a second cell the button shows that picture when disabled, instead of embossing the
    // first one.
    button->SetGlyph(glyphOf({red, blue}));
    EXPECT_EQ(glyphColour(), blue);
    button->setEnabled(true);
    EXPECT_EQ(glyphColour(), red);
}

TEST_F(TTransparentButtonTest, DisabledButtonLooksDisabledInTheDefaultStyle)
{
    const QRgb green = qRgb(0, 255, 0);
    const QRgb yellow = qRgb(255, 255, 0);
    // The disabled picture is cell one whether there are two, three or four cells; green and
    // yellow must not appear.
    const std::initializer_list<QRgb> cases[] = {{red, blue}, {red, blue, green}, {red, blue, green, yellow}};
    ASSERT_EQ(button->FrameStyle(), TFrameStyle::fsExplorer);
    ASSERT_TRUE(button->AutoGray());
    for (const auto& cells : cases) {
        button->SetGlyph(glyphOf(cells));
        button->setEnabled(false);
        EXPECT_EQ(glyphColour(), blue) << cells.size() << " cells";
        button->setEnabled(true);
        // Enabled again and without the mouse over it, the button is back to cell zero in gray, so
        // the disabled look must not stick.
        EXPECT_EQ(glyphColour(), qRgb(76, 76, 76)) << cells.size() << " cells";
    }
}

TEST_F(TTransparentButtonTest, PressedLookFollowsTheMouseAndOnlyAReleaseInsideClicks)
{
    button->SetAutoGray(false);
    QSignalSpy clicks(button, &TTransparentButton::OnClick);
    const QPoint normal = squareTopLeft();

    mouse(QEvent::MouseButtonPress, {20, 20});
    EXPECT_EQ(squareTopLeft(), normal + QPoint(1, 1));
    // x = 60 is outside the 40 pixel wide button, so the pressed look goes away although the mouse
    // button is still held.
    mouse(QEvent::MouseMove, {60, 20});
    EXPECT_EQ(squareTopLeft(), normal);
    mouse(QEvent::MouseButtonRelease, {60, 20}, Qt::NoButton);
    EXPECT_EQ(clicks.count(), 0);

    // Leaving and coming back while held restores the pressed look, and a release inside then
    // counts as one click.
    mouse(QEvent::MouseButtonPress, {20, 20});
    mouse(QEvent::MouseMove, {60, 20});
    mouse(QEvent::MouseMove, {30, 30});
    EXPECT_EQ(squareTopLeft(), normal + QPoint(1, 1));
    mouse(QEvent::MouseButtonRelease, {30, 30}, Qt::NoButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(squareTopLeft(), normal);
}

TEST_F(TTransparentButtonTest, DownStaysPressedAfterARelease)
{
    button->SetAutoGray(false);
    QSignalSpy clicks(button, &TTransparentButton::OnClick);
    const QPoint normal = squareTopLeft();
    // Down latches the pressed look. A full click still emits OnClick, but the glyph stays shifted
    // by one pixel until Down is cleared.
    button->SetDown(true);
    EXPECT_EQ(squareTopLeft(), normal + QPoint(1, 1));
    mouse(QEvent::MouseButtonPress, {20, 20});
    mouse(QEvent::MouseButtonRelease, {20, 20}, Qt::NoButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(squareTopLeft(), normal + QPoint(1, 1));
    button->SetDown(false);
    EXPECT_EQ(squareTopLeft(), normal);
}

TEST_F(TTransparentButtonTest, PopUpMenuDropsBelowAndReleasesTheButton)
{
    button->SetAutoGray(false);
    QMenu menu;
    menu.addAction(QStringLiteral("Send all due"));
    button->SetPopUpMenu(&menu);
    QSignalSpy clicks(button, &TTransparentButton::OnClick);
    QSignalSpy released(button, &TTransparentButton::OnMouseUp);
    const QPoint normal = squareTopLeft();
    QPoint menuAt;
    // The press does not return until the menu has closed, so the closing is queued beforehand and
    // runs while the menu is open. Without it the test would hang.
    QTimer::singleShot(0, &menu, [&] {
        menuAt = menu.pos();
        menu.close();
    });
    mouse(QEvent::MouseButtonPress, {20, 20});
    // The menu opens with its corner at the button's lower left, in screen coordinates.
    EXPECT_EQ(menuAt, button->mapToGlobal(QPoint(0, button->height())));
    // Closing the menu stands in for the release: OnMouseUp is emitted once and the pressed look
    // is gone, so the real release that follows must not click.
    EXPECT_EQ(released.count(), 1);
    EXPECT_EQ(squareTopLeft(), normal);
    mouse(QEvent::MouseButtonRelease, {20, 20}, Qt::NoButton);
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(TTransparentButtonTest, MovableButtonFollowsADrag)
{
    button->SetMovable(true);
    mouse(QEvent::MouseButtonPress, {5, 5});
    // Positions are relative to the button. Grabbed at (5, 5), a move to (15, 5) is 10 to the
    // right, so (10, 10) becomes (20, 10).
    mouse(QEvent::MouseMove, {15, 5});
    EXPECT_EQ(button->pos(), QPoint(20, 10));
    // The button has moved under the mouse, so this position counts from its new place: (5, 12) is
    // 7 below the grab point and gives (20, 17).
    mouse(QEvent::MouseMove, {5, 12});
    EXPECT_EQ(button->pos(), QPoint(20, 17));
    mouse(QEvent::MouseButtonRelease, {5, 5}, Qt::NoButton);

    button->SetMovable(false);
    mouse(QEvent::MouseButtonPress, {5, 5});
    mouse(QEvent::MouseMove, {15, 5});
    mouse(QEvent::MouseButtonRelease, {15, 5}, Qt::NoButton);
    EXPECT_EQ(button->pos(), QPoint(20, 17));
}

TEST_F(TTransparentButtonTest, AltAndTheAcceleratorClickAnEnabledButton)
{
    button->SetCaption(QStringLiteral("&Send"));
    // Qt delivers shortcuts only in an active window. The key goes to the window and not to the
    // button, so the accelerator itself is what causes the click.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy clicks(button, &TTransparentButton::OnClick);
    QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
    button->setEnabled(false);
    QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(TTransparentButtonTest, FrameColoursByStyleAndState)
{
    // None stands for a corner where no frame is drawn; it maps to 0, a fully transparent pixel.
    enum Colour { None, Black, Highlight, Shadow, Face, Dark };
    const auto rgbOf = [this](Colour colour) -> QRgb {
        const QPalette& colours = button->palette();
        switch (colour) {
        case Black: return qRgb(0, 0, 0);
        // The colours come from the Active group, so the expected values do not change with the
        // window's activation.
        case Highlight: return colours.color(QPalette::Active, QPalette::Light).rgb();
        case Shadow: return colours.color(QPalette::Active, QPalette::Dark).rgb();
        case Face: return colours.color(QPalette::Active, QPalette::Button).rgb();
        case Dark: return colours.color(QPalette::Active, QPalette::Shadow).rgb();
        case None: break;
        }
        return 0;
    };
    // Top-left and bottom-right corner pixels, up and down (latched).
    const struct {
        TFrameStyle style;
        Colour upTopLeft, upBottomRight, downTopLeft, downBottomRight;
    } cases[] = {
        {TFrameStyle::fsRegular, Highlight, Black, Black, Highlight},
        {TFrameStyle::fsIndent, Shadow, Highlight, Black, Highlight},
        {TFrameStyle::fsExplorer, None, None, Shadow, Highlight},
        {TFrameStyle::fsNone, None, None, None, None},
        {TFrameStyle::fsLight, Highlight, Shadow, Shadow, Highlight},
        {TFrameStyle::fsDark, Face, Dark, Dark, Face},
        {TFrameStyle::fsMono, Highlight, Dark, Dark, Highlight},
    };
    const QPoint bottomRight(button->width() - 1, button->height() - 1);
    // Each style is read up first and then down. The loop starts by clearing Down, so the latched
    // state of the previous style does not carry over.
    for (const auto& [style, upTopLeft, upBottomRight, downTopLeft, downBottomRight] : cases) {
        button->SetFrameStyle(style);
        for (const bool down : {false, true}) {
            button->SetDown(down);
            const QImage image = button->grab().toImage();
            // Picks the expected pair for this state. For fsRegular the corners swap from
            // highlight and black to black and highlight, while fsExplorer has no frame until it
            // is down.
            const Colour topLeft = down ? downTopLeft : upTopLeft;
            const Colour bottom = down ? downBottomRight : upBottomRight;
            EXPECT_EQ(image.pixel(0, 0), rgbOf(topLeft)) << int(style) << " down " << down;
            EXPECT_EQ(image.pixel(bottomRight), rgbOf(bottom)) << int(style) << " down " << down;
        }
    }
}

TEST_F(TTransparentButtonTest, DisabledButtonIgnoresTheMouse)
{
    QSignalSpy clicks(button, &TTransparentButton::OnClick);
    QSignalSpy pressed(button, &TTransparentButton::OnMouseDown);
    button->setEnabled(false);
    mouse(QEvent::MouseButtonPress, {20, 20});
    mouse(QEvent::MouseButtonRelease, {20, 20}, Qt::NoButton);
    // Neither the press nor the click may be reported, although both events are sent directly to
    // the button.
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_EQ(clicks.count(), 0);
}

} // namespace
} // namespace bexa
