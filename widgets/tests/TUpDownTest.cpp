/*
 * Checks how an up-down pair changes the number in its associated edit, once through the arrow
 * keys and once through its buttons, which must give the same result.
 */
#include "widgets/TUpDown.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace bexa {
namespace {

// A step never moves a number against its direction, whatever was typed.
TEST(TUpDownTest, AStepMovesOnlyTheWayOfItsArrow)
{
    struct Case {
        const char* typed;
        int direction;
        const char* shown;
    };
    // The range is 0 to 32767. From 50000 a step down lands on 32767, but a step up leaves 50000,
    // since going to the limit would move it down; -20 mirrors this at 0.
    const Case cases[] = {
        {"5", +1, "6"},          {"5", -1, "4"},           {"2.5", +1, "3.5"},
        {"32767", +1, "32767"},  {"50000", +1, "50000"},   {"50000", -1, "32767"},
        {"0", -1, "0"},          {"-20", -1, "-20"},       {"-20", +1, "0"},
    };
    for (const Case& c : cases) {
        // Declared before the up-down, so parent and edit are destroyed after it.
        QWidget parent;
        QLineEdit edit;
        TUpDown upDown(0, 32767, 1, &parent);
        upDown.SetAssociate(&edit);
        edit.setText(QString::fromLatin1(c.typed));
        QTest::keyClick(&edit, c.direction > 0 ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_EQ(edit.text().toStdString(), c.shown) << c.typed << " " << c.direction;
        // The key press has changed the text, so the typed value is restored before the click.
        edit.setText(QString::fromLatin1(c.typed));
        (c.direction > 0 ? upDown.btnUp : upDown.btnDown)->click();
        EXPECT_EQ(edit.text().toStdString(), c.shown) << c.typed << " " << c.direction << " clicked";
    }
}

} // namespace
} // namespace bexa
