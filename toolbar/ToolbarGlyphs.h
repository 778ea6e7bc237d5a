#pragma once

#include <QImage>

namespace bexa {

// The toolbar's button glyphs, drawn here rather than shipped as files: one 24 x 24 cell
// each on a transparent lower-left colour.
namespace ToolbarGlyphs {

enum class Glyph { Wizard, Data, Viewer, Mailer, Help, Docs, VersionInfo, Support, Web, Sponsor, StayOnTop, Exit };

QImage glyph(Glyph which);

} // namespace ToolbarGlyphs
} // namespace bexa
