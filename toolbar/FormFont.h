#pragma once

#include <QFont>

namespace bexa {

// Arial at 11 pixels: the small font the toolbar and its dialogs are laid out for.
inline QFont formFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    return font;
}

} // namespace bexa
