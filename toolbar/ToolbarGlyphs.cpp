/*
 * Paints a toolbar picture on request into a small square image. glyph() fills the image with the
 * transparent colour, lets drawCell() paint the chosen symbol over it and returns the result. Most
 * symbols are a coloured tile with one character, drawn by tile(); the others are built from
 * rectangles, lines and ellipses. Nothing is cached, so a call paints anew.
 */
#include "toolbar/ToolbarGlyphs.h"

#include <QFont>
#include <QPainter>

namespace bexa::ToolbarGlyphs {
namespace {

constexpr int Cell = 24;
const QColor transparentColour(255, 0, 255);

// A coloured tile with a letter: the programs and the pages.
void tile(QPainter& painter, const QColor& colour, const QString& letter)
{
    // The black pen outlines the tile and the brush fills it; the pen turns white afterwards
    // because drawText() uses the pen's colour.
    painter.setPen(Qt::black);
    painter.setBrush(colour);
    painter.drawRoundedRect(2, 2, 19, 19, 4, 4);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Liberation Sans"));
    // A size in pixels keeps the letter fitted to the 19-pixel tile whatever the screen's
    // resolution; a point size would vary with it.
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(2, 2, 19, 19), Qt::AlignCenter, letter);
}

void drawCell(QPainter& painter, Glyph which)
{
    // There is no default branch: a new Glyph value needs its own case, or its image stays plain
    // background.
    switch (which) {
    case Glyph::Wizard: tile(painter, QColor(0, 0, 160), QStringLiteral("W")); break;
    case Glyph::Data: tile(painter, QColor(0, 128, 0), QStringLiteral("D")); break;
    case Glyph::Viewer: tile(painter, QColor(128, 0, 128), QStringLiteral("V")); break;
    case Glyph::Mailer: tile(painter, QColor(160, 96, 0), QStringLiteral("M")); break;
    case Glyph::Help: tile(painter, QColor(0, 96, 160), QStringLiteral("?")); break;
    case Glyph::Docs:
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        painter.drawRect(5, 2, 14, 19);
        // Draws text lines at y = 6, 9, 12, 15 and 18, inside the sheet that ends at 21.
        for (int line = 6; line < 19; line += 3)
            painter.drawLine(8, line, 16, line);
        break;
    case Glyph::VersionInfo: tile(painter, QColor(0, 128, 128), QStringLiteral("i")); break;
    case Glyph::Support:
        painter.setPen(Qt::black);
        painter.setBrush(QColor(255, 255, 204));
        painter.drawRect(2, 6, 19, 12);
        painter.drawLine(2, 6, 11, 13);
        painter.drawLine(11, 13, 21, 6);
        break;
    case Glyph::Web:
        // The hint smooths the curves and needs no resetting, since glyph() makes a new painter
        // for its image.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(0, 0, 96));
        painter.setBrush(QColor(64, 160, 255));
        painter.drawEllipse(2, 2, 19, 19);
        painter.drawEllipse(7, 2, 9, 19);
        painter.drawLine(2, 11, 21, 11);
        break;
    case Glyph::Sponsor: tile(painter, QColor(192, 0, 0), QStringLiteral("$")); break;
    case Glyph::StayOnTop:
        painter.setPen(Qt::black);
        painter.setBrush(QColor(192, 192, 192));
        painter.drawRect(3, 9, 17, 12);
        // Drawn second so that the blue window covers part of the grey one. With the outline it
        // reaches x = 6 + 17 = 23, the last column of the cell.
        painter.setBrush(QColor(0, 0, 160));
        painter.drawRect(6, 3, 17, 12);
        break;
    case Glyph::Exit:
        painter.setPen(Qt::black);
        painter.setBrush(QColor(128, 0, 0));
        painter.drawRect(6, 2, 12, 19);
        painter.setBrush(Qt::yellow);
        painter.drawRect(14, 11, 2, 2);
        break;
    }
}

} // namespace

QImage glyph(Glyph which)
{
    // This format stores no alpha, so transparency has to be expressed by a reserved colour.
    QImage image(Cell, Cell, QImage::Format_RGB32);
    image.fill(transparentColour);
    QPainter painter(&image);
    drawCell(painter, which);
    painter.end();
    // The lower-left pixel names the transparent colour.
    image.setPixelColor(0, Cell - 1, transparentColour);
    return image;
}

} // namespace bexa::ToolbarGlyphs
