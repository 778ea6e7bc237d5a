/*
 * Checks the placement rule by table, with plain rectangles and no real windows. Each result must
 * equal the expected corner, lie wholly on the screen and, where that is possible, touch none of
 * the covering areas.
 */
#include "platform/gui/WindowPlacement.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

const QRect screenArea(0, 0, 1280, 1024);
// The toolbar's frame at its first place, the screen's top-left corner.
const QRect toolbar(0, 0, 439, 60);

TEST(WindowPlacement, AWindowOpensWhereNoStayOnTopWindowHidesIt)
{
    // The shortest move wins: from (400, 0), 39 to the right beats 60 down. At (100, 500) going
    // below would end at 660 + 500 = 1160, past 1024, so the frame goes up to 600 - 500 = 100. The
    // 700 by 1000 frame can move no further than (580, 24), where 159 of the toolbar's columns
    // stay hidden instead of 400 at the left edge.
    const struct {
        const char* what;
        QRect frame;
        std::vector<QRect> covering;
        QPoint expected;
        // False for rows where some overlap cannot be avoided; they skip the last check.
        bool clear = true;
    } cases[] = {
        {"nothing covers it", QRect(300, 200, 651, 630), {toolbar}, QPoint(300, 200)},
        {"under the toolbar's corner", QRect(0, 0, 651, 630), {toolbar}, QPoint(0, 60)},
        {"its title bar under the toolbar", QRect(200, 40, 651, 630), {toolbar}, QPoint(200, 60)},
        {"beside is nearer than below", QRect(400, 0, 300, 900), {toolbar}, QPoint(439, 0)},
        {"pushed below runs off the screen: above the toolbar",
         QRect(100, 500, 1000, 500), {QRect(0, 600, 439, 60)}, QPoint(100, 100)},
        {"no place is better: it stays", QRect(0, 0, 1280, 1024), {toolbar}, QPoint(0, 0), false},
        {"no clear place: where the least is hidden", QRect(100, 100, 700, 1000), {QRect(300, 500, 439, 60)},
         QPoint(580, 24), false},
        {"clear of two", QRect(0, 0, 400, 400), {toolbar, QRect(0, 60, 200, 400)}, QPoint(439, 0)},
    };
    for (const auto& c : cases) {
        const QPoint placed = WindowPlacement::clearOf(c.frame, screenArea, c.covering);
        EXPECT_EQ(placed, c.expected) << c.what;
        EXPECT_TRUE(screenArea.contains(QRect(placed, c.frame.size()))) << c.what;
        if (c.clear) {
            for (const QRect& area : c.covering)
                EXPECT_FALSE(area.intersects(QRect(placed, c.frame.size()))) << c.what;
        }
    }
}

} // namespace
} // namespace bexa
