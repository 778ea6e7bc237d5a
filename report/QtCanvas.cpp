/*
 * Draws the canvas operations with a QPainter on an image or a PDF page. begin() opens the
 * painter, and until end() the paint methods bring its settings up to date and draw; outside that
 * span they return at once. m_stateValid, m_appliedPen, m_appliedFont and m_fontValid record what
 * the painter already holds, so an unchanged pen or font is not set again. Code that alters the
 * painter directly must restore it or clear m_stateValid.
 */
#include "report/QtCanvas.h"

#include "report/ReportError.h"

#include <algorithm>

namespace bexa {

namespace {

// Maps a pen mode to the operation that combines the drawn colour with the pixels below; pmXor
// drawn twice, for example, brings the old pixels back. A value outside the listed modes draws as
// a plain copy.
QPainter::CompositionMode compositionFor(TPenMode mode)
{
    switch (mode) {
    case pmBlack: return QPainter::RasterOp_ClearDestination;
    case pmWhite: return QPainter::RasterOp_SetDestination;
    case pmNop: return QPainter::CompositionMode_Destination;
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmCopy: return QPainter::CompositionMode_SourceOver;
    case pmNotCopy: return QPainter::RasterOp_NotSource;
    case pmMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge: return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask: return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask: return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    }
    return QPainter::CompositionMode_SourceOver;
}

// QPainter strokes a rectangle one pixel beyond its size; the canvas covers exactly rect.
QRect strokedRect(const QRect& rect)
{
    // A 10 x 5 rectangle becomes 9 x 4, and its one-pixel outline then covers 10 x 5 pixels.
    return rect.adjusted(0, 0, -1, -1);
}

// Enough for the distinct texts of many pages; the memory stays bounded on long jobs.
constexpr qsizetype MaxShapedTexts = 4096;

} // namespace

QtCanvas::~QtCanvas()
{
    end();
}

void QtCanvas::begin(QPaintDevice* device)
{
    end();
    if (!m_painter.begin(device))
        throw EPrinter("The page device cannot be painted on");
    // Raster operations exist on bitmaps only; a PDF page draws them as plain copies.
    m_rasterOps = device->devType() == QInternal::Image;
    m_stateValid = false;
    // The layouts were shaped for the previous device.
    m_shaped.clear();
    m_painter.scale(m_scaleX, m_scaleY);
}

void QtCanvas::setScale(qreal x, qreal y)
{
    // The painter multiplies scales, so only the change is applied: going from 0.5 to 1 scales by
    // 2. The old factors must therefore not be zero.
    if (m_painter.isActive())
        m_painter.scale(x / m_scaleX, y / m_scaleY);
    m_scaleX = x;
    m_scaleY = y;
    m_stateValid = false;
}

void QtCanvas::end()
{
    if (m_painter.isActive())
        m_painter.end();
}

QPen QtCanvas::qtPen(const PenSpec& spec) const
{
    QPen pen(spec.color, std::max(1, spec.width), spec.style, Qt::FlatCap, Qt::MiterJoin);
    // A line thinner than a pixel of the scaled-down page would fade to grey or vanish: it
    // is drawn one pixel wide.
    if (pen.widthF() * std::min(m_scaleX, m_scaleY) < 1) {
        // Cosmetic widths ignore the scale. At scale 0.5 a width of 1 would give half a pixel and
        // ends up here; a width of 3 gives 1.5 and stays scaled.
        pen.setWidth(1);
        pen.setCosmetic(true);
    }
    return pen;
}

void QtCanvas::applyPen()
{
    if (m_stateValid && pen() == m_appliedPen)
        return;
    const PenSpec& wanted = pen();
    m_painter.setPen(qtPen(wanted));
    m_painter.setCompositionMode(m_rasterOps ? compositionFor(wanted.mode) : QPainter::CompositionMode_SourceOver);
    m_appliedPen = wanted;
    // A painter whose state is unknown may have lost its font too, so applyFont must set it again.
    if (!m_stateValid) {
        m_fontValid = false;
        m_stateValid = true;
    }
}

void QtCanvas::applyShapeBrush()
{
    applyPen();
    m_painter.setBrush(brush().clear ? QBrush(Qt::NoBrush) : QBrush(brush().color));
}

void QtCanvas::applyFont()
{
    // Has to run before the font check, since applyPen clears m_fontValid when the state is
    // invalid.
    applyPen();
    if (m_fontValid && font() == m_appliedFont)
        return;
    m_painter.setFont(font().toQFont());
    m_appliedFont = font();
    m_fontValid = true;
}

void QtCanvas::paintLine(QPoint from, QPoint to)
{
    if (!isActive())
        return;
    applyPen();
    m_painter.drawLine(from, to);
}

void QtCanvas::paintText(QPoint topLeft, QStringView text, int width)
{
    if (!isActive())
        return;
    applyFont();
    if (!brush().clear)
        m_painter.fillRect(QRect(topLeft, QSize(width, textHeight())), brush().color);
    // QPainter draws text in the pen's colour, so the pen is swapped here and put back at the end
    // to match m_appliedPen.
    m_painter.setPen(font().color);
    const int baseline = topLeft.y() + textAscent();
    if (const QTextLayout* layout = shaped(text))
        // The layout places its line's top where QPainter::drawText places the baseline.
        layout->draw(&m_painter, QPointF(topLeft.x(), baseline - layout->lineAt(0).ascent()));
    else
        m_painter.drawText(QPoint(topLeft.x(), baseline), text.toString());
    m_painter.setPen(qtPen(m_appliedPen));
}

// Returns a layout only from the second request for a text and font on: the first stores an empty
// entry, so a text drawn once costs no layout; the second fills it; later ones reuse it. The
// pointer belongs to m_shaped and holds until that is cleared.
const QTextLayout* QtCanvas::shaped(QStringView text)
{
    DeviceFont font = this->font();
    // The colour comes from the painter's pen when drawing, so texts differing only in colour
    // share an entry.
    font.color = Qt::black;
    ShapedKey key{font, text.toString()};
    const auto found = m_shaped.find(key);
    if (found == m_shaped.end()) {
        if (m_shaped.size() >= MaxShapedTexts)
            m_shaped.clear();
        m_shaped.insert(std::move(key), nullptr);
        return nullptr;
    }
    std::shared_ptr<QTextLayout>& layout = found.value();
    if (!layout) {
        layout = std::make_shared<QTextLayout>(text.toString(), m_painter.font(), m_painter.device());
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(Qt::LeftToRight);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        layout->createLine();
        layout->endLayout();
    }
    return layout.get();
}

void QtCanvas::paintRectangle(const QRect& rect)
{
    if (!isActive())
        return;
    applyShapeBrush();
    m_painter.drawRect(strokedRect(rect));
}

void QtCanvas::paintRoundRect(const QRect& rect, QSize corner)
{
    if (!isActive())
        return;
    applyShapeBrush();
    m_painter.drawRoundedRect(strokedRect(rect), corner.width() / 2.0, corner.height() / 2.0, Qt::AbsoluteSize);
}

void QtCanvas::paintEllipse(const QRect& rect)
{
    if (!isActive())
        return;
    applyShapeBrush();
    m_painter.drawEllipse(strokedRect(rect));
}

void QtCanvas::paintPicture(const QRect& target, const QImage& picture)
{
    if (!isActive())
        return;
    // Needed for the composition mode, which is set along with the pen and applies to images too.
    applyPen();
    m_painter.drawImage(target, picture);
}

void QtCanvas::paintMetafile(const QRect& target, const MetafilePicture& picture)
{
    if (!isActive())
        return;
    // Rendering may change the painter's pen, brush and transform; restoring them keeps the
    // recorded state true.
    m_painter.save();
    picture.render(m_painter, target);
    m_painter.restore();
}

} // namespace bexa
