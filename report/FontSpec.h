#pragma once

#include <QColor>
#include <QString>

namespace bexa {

enum FontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using FontStyles = unsigned;

// A font as the report's callers set it: name, size in points, colour and style.
// Its height is the em height in screen pixels, negative as the original kept it.
struct FontSpec {
    QString name = QStringLiteral("MS Sans Serif");
    int size = 8;
    QColor color = Qt::black;
    FontStyles style = 0;

    int height() const;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

} // namespace bexa
