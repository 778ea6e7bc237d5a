#pragma once

class QWidget;

namespace bexa::ScreenCentre {

// Moves the window to the middle of its screen's free area, whatever its owner's place.
void place(QWidget& window);

} // namespace bexa::ScreenCentre
