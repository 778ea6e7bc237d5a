/*
 * Pins down a label style's starting values, how its setters treat unusual input, and when
 * OnChange is emitted. The signal counts matter as much as the values: a setting that makes no
 * visible difference in the current style is kept without a notification.
 */
#include "widgets/TLabelStyle.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace bexa {
namespace {

TEST(TLabelStyle, NewStyleIsRaisedWithGrayAndWhiteShades)
{
    const TLabelStyle style;
    EXPECT_EQ(style.Angle(), 0);
    EXPECT_EQ(style.AStyle3D(), T3DEffectShort::A3dRaised);
    EXPECT_EQ(style.AShadeRightBottom(), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(style.AShadeLeftTop(), QColor(Qt::white));
    EXPECT_FALSE(style.AShadeLTSet());
    EXPECT_EQ(style.AHShadeOffSet(), 5);
    EXPECT_EQ(style.AVShadeOffSet(), -5);
}

TEST(TLabelStyle, AnglesOutsideAFullTurnBecomeZero)
{
    // Angles run from 0 to 359. 360 and -1 are not wrapped round but become 0, so -1 does not read
    // as 359. A new style already has the angle 0, so these cases emit no signal.
    const struct {
        int set;
        int read;
        int changes;
    } cases[] = {{90, 90, 1}, {359, 359, 1}, {360, 0, 0}, {-1, 0, 0}, {0, 0, 0}};
    for (const auto& [set, read, changes] : cases) {
        TLabelStyle style;
        QSignalSpy spy(&style, &TLabelStyle::OnChange);
        style.SetAngle(set);
        EXPECT_EQ(style.Angle(), read) << set;
        EXPECT_EQ(spy.count(), changes) << set;
    }
}

TEST(TLabelStyle, FixedWhiteLightShadeKeepsTheOldColour)
{
    TLabelStyle style;
    QSignalSpy spy(&style, &TLabelStyle::OnChange);
    style.SetAShadeLeftTop(Qt::yellow);
    style.SetAShadeLTSet(true);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(style.AShadeLeftTop(), QColor(Qt::white));
    // While white is fixed, a new colour is dropped and not saved for later: once the shade is
    // released, yellow comes back and not blue.
    style.SetAShadeLeftTop(Qt::blue);
    EXPECT_EQ(style.AShadeLeftTop(), QColor(Qt::white));
    EXPECT_EQ(spy.count(), 2);
    style.SetAShadeLTSet(false);
    EXPECT_EQ(style.AShadeLeftTop(), QColor(Qt::yellow));
    EXPECT_EQ(spy.count(), 3);
}

TEST(TLabelStyle, FixingAWhiteShadeOrAShadowChangesNothingVisible)
{
    TLabelStyle raised;
    QSignalSpy raisedSpy(&raised, &TLabelStyle::OnChange);
    // The light shade of a new style is white already, so fixing it to white emits nothing.
    raised.SetAShadeLTSet(true);
    EXPECT_EQ(raisedSpy.count(), 0);

    TLabelStyle shadowed;
    shadowed.SetAShadeLeftTop(Qt::yellow);
    shadowed.SetAStyle3D(T3DEffectShort::A3dShadowed);
    // Attached after the preparation, so that the colour and style changes above are not counted.
    // With a drop shadow, fixing the light shade is silent even though its colour was yellow.
    QSignalSpy shadowedSpy(&shadowed, &TLabelStyle::OnChange);
    shadowed.SetAShadeLTSet(true);
    EXPECT_EQ(shadowedSpy.count(), 0);
}

TEST(TLabelStyle, ShadowOffsetsNotifyOnlyForADropShadow)
{
    TLabelStyle style;
    QSignalSpy spy(&style, &TLabelStyle::OnChange);
    style.SetAHShadeOffSet(8);
    style.SetAVShadeOffSet(-8);
    EXPECT_EQ(style.AHShadeOffSet(), 8);
    EXPECT_EQ(style.AVShadeOffSet(), -8);
    EXPECT_EQ(spy.count(), 0);
    style.SetAStyle3D(T3DEffectShort::A3dShadowed);
    style.SetAHShadeOffSet(3);
    style.SetAVShadeOffSet(-3);
    // One signal for the switch to the shadow and one for each offset set after it. The two
    // offsets set before it were stored silently.
    EXPECT_EQ(spy.count(), 3);
}

TEST(TLabelStyle, AssignCopiesEveryValue)
{
    TLabelStyle source;
    source.SetAngle(45);
    source.SetAStyle3D(T3DEffectShort::A3dResit);
    source.SetAShadeRightBottom(Qt::darkBlue);
    source.SetAShadeLeftTop(Qt::cyan);
    source.SetAShadeLTSet(true);
    source.SetAHShadeOffSet(2);
    source.SetAVShadeOffSet(3);
    TLabelStyle copy;
    QSignalSpy spy(&copy, &TLabelStyle::OnChange);
    copy.Assign(source);
    // The whole copy emits a single signal, however many values differ.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(copy.Angle(), 45);
    EXPECT_EQ(copy.AStyle3D(), T3DEffectShort::A3dResit);
    EXPECT_EQ(copy.AShadeRightBottom(), QColor(Qt::darkBlue));
    // The source was given cyan and then fixed to white, so the copy reads white as well.
    EXPECT_EQ(copy.AShadeLeftTop(), QColor(Qt::white));
    EXPECT_TRUE(copy.AShadeLTSet());
    EXPECT_EQ(copy.AHShadeOffSet(), 2);
    EXPECT_EQ(copy.AVShadeOffSet(), 3);
}

} // namespace
} // namespace bexa
