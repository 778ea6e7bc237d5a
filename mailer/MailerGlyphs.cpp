/*
 * Paints the tool bar images and the picture with QPainter at run time. For a glyph, the image is
 * filled with the transparent colour, drawCell paints the normal look into the left cell, and the
 * disabled look is derived from a copy of that cell and placed in the right one. The picture is
 * drawn separately and has no transparent parts.
 */
#include "mailer/MailerGlyphs.h"

#include "widgets/GlyphImages.h"

#include <QPainter>
#include <QPainterPath>

namespace bexa::MailerGlyphs {

namespace {

constexpr int Cell = 16;
// Marks the pixels that count as background. A glyph must not paint with this colour, or that part
// of it would vanish.
const QColor transparentColour(255, 0, 255);

void drawCell(QPainter& painter, Glyph which)
{
    // Smoothed edges would blend with the transparent colour; the mixed pixels would no longer
    // match it and would show as a coloured fringe.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::black);
    switch (which) {
    case Glyph::Open:
        painter.setBrush(QColor(255, 204, 0));
        // With a one-pixel pen, drawRect covers one pixel more than the width given: 13 from
        // column 1 outlines columns 1 to 14, within the cell's 0 to 15.
        painter.drawRect(1, 5, 13, 9);
        painter.drawRect(1, 3, 5, 2);
        break;
    case Glyph::Search:
        painter.setBrush(Qt::white);
        painter.drawEllipse(2, 2, 8, 8);
        painter.drawLine(9, 9, 14, 14);
        break;
    case Glyph::LoadAll:
        painter.setBrush(Qt::white);
        // The sheets start at (1,1), (4,3) and (7,5), each drawn over the one before; the last
        // ends at (15,15), the cell's final pixel.
        for (int sheet = 0; sheet < 3; ++sheet)
            painter.drawRect(1 + 3 * sheet, 1 + 2 * sheet, 8, 10);
        break;
    case Glyph::View:
        painter.setBrush(Qt::white);
        painter.drawRect(3, 1, 10, 13);
        for (int line = 4; line < 13; line += 3)
            painter.drawLine(5, line, 11, line);
        break;
    case Glyph::Send:
        painter.setBrush(QColor(255, 255, 204));
        painter.drawRect(1, 3, 13, 9);
        painter.drawLine(1, 3, 7, 8);
        painter.drawLine(7, 8, 14, 3);
        break;
    case Glyph::Exit:
        painter.setBrush(QColor(128, 0, 0));
        painter.drawRect(3, 1, 9, 13);
        painter.setBrush(Qt::yellow);
        painter.drawRect(9, 7, 1, 1);
        break;
    case Glyph::Help:
        painter.setBrush(QColor(0, 0, 128));
        painter.drawEllipse(1, 1, 13, 13);
        painter.setPen(Qt::white);
        painter.drawText(QRect(1, 1, 13, 13), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
}

} // namespace

QImage glyph(Glyph which)
{
    // This count must agree with the one MailerToolBar passes to SetNumGlyphs, or the button would
    // split the image wrongly.
    const int cells = which == Glyph::Search ? 1 : 2;
    QImage image(cells * Cell, Cell, QImage::Format_RGB32);
    image.fill(transparentColour);
    QPainter painter(&image);
    drawCell(painter, which);
    if (cells == 2) {
        // The disabled cell: the picture's shape embossed in gray, so a disabled command
        // does not look like one that can be used.
        const QImage disabled = GlyphImages::MakeDisabledBitmap(
            image.copy(0, 0, Cell, Cell), {transparentColour, QColor(Qt::white), QColor(128, 128, 128)});
        painter.drawImage(Cell, 0, disabled);
    }
    return image;
}

QImage picture()
{
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 128));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::white);
    painter.drawRect(60, 20, 80, 100);
    // Draws lines at 40, 52, 64 and so on to 100. The envelope painted next starts at 70 and hides
    // those from 76 down.
    for (int line = 40; line < 110; line += 12)
        painter.drawLine(70, line, 130, line);
    painter.setBrush(QColor(255, 255, 204));
    painter.drawRect(40, 70, 120, 60);
    QPainterPath flap;
    flap.moveTo(40, 70);
    flap.lineTo(100, 105);
    flap.lineTo(160, 70);
    // The open path is filled as well, but in the envelope's own colour, so just the V of the flap
    // stands out.
    painter.drawPath(flap);
    return image;
}

} // namespace bexa::MailerGlyphs
