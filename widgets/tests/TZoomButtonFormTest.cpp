/*
 * Checks that the zoom dialog keeps its value between 20 and 100 and closes with the result of the
 * button pressed. The parameterised cases hand a dialog result straight to ZoomAfter, while the
 * last test runs the dialog and presses its buttons from a timer.
 */
#include "widgets/TZoomButtonForm.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace bexa {
namespace {

// The inputs of one ZoomAfter call and the zoom it must give; spin goes into the form first,
// because Accepted answers with it instead of current.
struct ZoomCase {
    int result;
    int current;
    int step;
    int spin;
    int expected;
};

class ZoomAfter : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomAfter, StaysBetween20And100)
{
    const ZoomCase& zoom = GetParam();
    TZoomButtonForm form;
    form.SetZoom(zoom.spin);
    EXPECT_EQ(form.ZoomAfter(zoom.result, zoom.current, zoom.step), zoom.expected);
}

// Zooming in from 95 by 10 gives 105, cut to 100; zooming out from 25 by 10 gives 15, raised to
// 20. Accepted passes over 90 and 10 and gives the 60 of the spin edit.
INSTANTIATE_TEST_SUITE_P(
    Results, ZoomAfter,
    ::testing::Values(ZoomCase{TZoomButtonForm::ZoomInResult, 95, 10, 95, 100},
                      ZoomCase{TZoomButtonForm::ZoomInResult, 50, 10, 50, 60},
                      ZoomCase{TZoomButtonForm::ZoomInResult, 100, 25, 100, 100},
                      ZoomCase{TZoomButtonForm::ZoomOutResult, 25, 10, 25, 20},
                      ZoomCase{TZoomButtonForm::ZoomOutResult, 50, 25, 50, 25},
                      ZoomCase{TZoomButtonForm::ZoomOutResult, 20, 10, 20, 20},
                      ZoomCase{QDialog::Accepted, 90, 10, 60, 60}));

TEST(TZoomButtonForm, SpinEditKeepsTheZoomBetween20And100)
{
    TZoomButtonForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Zoom"));
    form.SetZoom(150);
    EXPECT_EQ(form.GetZoom(), 100);
    form.SetZoom(5);
    EXPECT_EQ(form.GetZoom(), 20);
}

TEST(TZoomButtonForm, ButtonsCloseWithTheirResults)
{
    const struct {
        QPushButton* TZoomButtonForm::*button;
        int result;
    } cases[] = {{&TZoomButtonForm::btnZoomIn, TZoomButtonForm::ZoomInResult},
                 {&TZoomButtonForm::btnZoomOut, TZoomButtonForm::ZoomOutResult},
                 {&TZoomButtonForm::btnAccept, QDialog::Accepted}};
    for (const auto& [button, result] : cases) {
        TZoomButtonForm form;
        form.SetZoom(70);
        // exec blocks, so the input is queued beforehand and runs once the dialog's event loop
        // turns.
        QTimer::singleShot(0, &form, [&form, button = button] {
            // Neither Escape nor the window's close ends the dialog.
            QTest::keyClick(&form, Qt::Key_Escape);
            form.close();
            QTest::mouseClick(form.*button, Qt::LeftButton);
        });
        EXPECT_EQ(form.exec(), result);
        EXPECT_EQ(form.GetZoom(), 70);
    }
}

} // namespace
} // namespace bexa
