#pragma once

#include <QPixmap>

namespace bexa {

// The small pictures of the shared dialogs, drawn at the screen's pixel ratio so they
// stay sharp on high-density screens.
namespace DialogPictures {

// A magnifying glass, 32 x 32.
QPixmap search(qreal devicePixelRatio);
// A padlock, 32 x 32.
QPixmap padlock(qreal devicePixelRatio);

} // namespace DialogPictures
} // namespace bexa
