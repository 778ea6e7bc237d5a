#pragma once

#include <QImage>

namespace bexa {

// The mailer's tool bar glyphs and its picture, drawn here rather than shipped as files:
// each glyph is two 16 x 16 cells side by side (up and down look), the search glyph one,
// on a transparent lower-left colour.
namespace MailerGlyphs {

enum class Glyph { Open, Search, LoadAll, View, Send, Exit, Help };

QImage glyph(Glyph which);
// The picture panel's picture: an envelope over a sheet.
QImage picture();

} // namespace MailerGlyphs
} // namespace bexa
