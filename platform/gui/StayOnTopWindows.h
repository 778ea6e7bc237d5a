#pragma once

#include <QMargins>
#include <QRect>

#include <vector>

namespace bexa {

// The windows that the window manager keeps above all others, such as the suite's toolbar
// when it stays on top: a window opened beneath one of them cannot be seen there.
class StayOnTopWindows {
public:
    struct Window {
        QRect frame;         // in screen coordinates, the window manager's frame included
        QMargins decoration; // the frame around the window's inside
    };

    // Asks the X server; empty on other platforms.
    static std::vector<Window> list();
};

} // namespace bexa
