#pragma once

#include <QPoint>
#include <QRect>

#include <vector>

class QWidget;

namespace bexa::WindowPlacement {

// Where a window whose frame is frame goes so that none of the covering areas hides it:
// the nearest place within the available area beside, below or above them; where no
// place is clear, the one where the least of it is hidden. A clear frame stays.
QPoint clearOf(const QRect& frame, const QRect& available, const std::vector<QRect>& covering);

// Centres a dialog that is about to be shown on its parent window at the size its show
// handler gave it, unless the program placed it.
void centreOnParent(QWidget& window);

// Moves a window that is about to be shown out from under the windows that stay on top.
void keepClearOfStayOnTopWindows(QWidget& window);

} // namespace bexa::WindowPlacement
