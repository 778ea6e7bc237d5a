/*
 * Paints a caption turned about its top-left corner, with up to one light and one dark copy
 * beneath it for the effect. The look comes from the embedded TLabelStyle, whose OnChange
 * schedules a repaint; the label's own setters do the same when a value differs. All position work
 * happens in paintEvent, from the current size, font and angle. The tag is separate from the
 * painting and is tracked through one pointer shared by all labels.
 */
#include "widgets/TRotate3DLabel.h"

#include "platform/gui/AssignIfChanged.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <numbers>

namespace bexa {

namespace {

// A plain pointer that owns nothing; SetTag and the destructor keep it in step with the labels.
TRotate3DLabel* tagHolder = nullptr;

// Pixel positions truncate toward zero.
int T(double value)
{
    // 2.9 gives 2 and -2.9 gives -2, so offsets on either side of the centre shrink alike.
    return static_cast<int>(value);
}

} // namespace

TRotate3DLabel::TRotate3DLabel(QWidget* parent)
    : QWidget(parent)
    , m_color(palette().color(QPalette::Window))
{
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setBold(true);
    setFont(labelFont);
    connect(&m_labelStyle, &TLabelStyle::OnChange, this, qOverload<>(&QWidget::update));
}

TRotate3DLabel::~TRotate3DLabel()
{
    // Without this TagHolder() would return a pointer to a destroyed label.
    if (tagHolder == this)
        tagHolder = nullptr;
}

TRotate3DLabel* TRotate3DLabel::TagHolder()
{
    return tagHolder;
}

void TRotate3DLabel::SetCaption(const QString& caption)
{
    if (assignIfChanged(m_caption, caption))
        update();
}

void TRotate3DLabel::FitCaption(const QString& caption, int pointSize)
{
    constexpr int smallest = 5;
    // A width of 200 with a shadow offset of 5 or -5 leaves 190 pixels.
    const int room = width() - 2 * std::abs(LabelStyle()->AHShadeOffSet());
    QFont fitted = font();
    fitted.setPointSize(pointSize);
    // At 5 points the loop stops even if the caption is still too wide.
    while (fitted.pointSize() > smallest && QFontMetrics(fitted).horizontalAdvance(caption) > room)
        fitted.setPointSize(fitted.pointSize() - 1);
    setFont(fitted);
    SetCaption(caption);
}

void TRotate3DLabel::SetAlignment(TAlignment value)
{
    if (assignIfChanged(m_alignment, value))
        update();
}

void TRotate3DLabel::SetColor(const QColor& color)
{
    if (assignIfChanged(m_color, color))
        update();
}

void TRotate3DLabel::SetMyTransparent(bool value)
{
    if (assignIfChanged(m_myTransparent, value))
        update();
}

void TRotate3DLabel::SetTag(int value)
{
    if (value == m_tag)
        return;
    if (value == -1) {
        // The former holder's field is written directly; calling its SetTag would also clear
        // tagHolder.
        if (tagHolder && tagHolder != this)
            tagHolder->m_tag = 0;
        tagHolder = this;
    } else if (tagHolder == this) {
        tagHolder = nullptr;
    }
    m_tag = value;
}

void TRotate3DLabel::SetLabelStyle(const TLabelStyle& value)
{
    m_labelStyle.Assign(value);
    update();
}

void TRotate3DLabel::Assign(const TRotate3DLabel& source)
{
    // Alignment, box colour and tag are not copied; this label keeps its own.
    SetCaption(source.m_caption);
    m_labelStyle.Assign(source.m_labelStyle);
    setFont(source.font());
    setGeometry(source.geometry());
    SetMyTransparent(source.m_myTransparent);
}

void TRotate3DLabel::paintEvent(QPaintEvent*)
{
    const int angle = m_labelStyle.Angle();
    const double radians = angle * std::numbers::pi / 180.0;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    const QColor fontColor = palette().color(QPalette::WindowText);

    // The effect is lost for good: making the label transparent later does not bring it back. A
    // notice from here would schedule another repaint during painting.
    if (!m_myTransparent)
        m_labelStyle.flattenQuietly();
    const T3DEffectShort effect = m_labelStyle.AStyle3D();
    // Diagonal offsets in pixels: raised puts the light copy one pixel up and left and the dark
    // one down and right; sunken swaps them.
    int light = 0;
    int dark = 0;
    if (effect == T3DEffectShort::A3dResit) {
        light = 1;
        dark = -1;
    } else if (effect == T3DEffectShort::A3dRaised) {
        light = -1;
        dark = 1;
    }

    QPainter painter(this);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const int w = metrics.horizontalAdvance(m_caption);
    const int h = metrics.height();
    const int cx = width() / 2;
    const int cy = height() / 2;

    int x = 0;
    switch (m_alignment) {
    case TAlignment::taLeftJustify:
        x = 0;
        break;
    case TAlignment::taRightJustify:
        x = width() - w;
        break;
    case TAlignment::taCenter:
        // Steps back from the centre by half the turned caption. With a 200 by 200 label, a
        // caption of 100 by 20 and 90 degrees, x is 100 - 0 - 10 = 90 and y is 50 + 100 - 0 = 150.
        x = cx - T(w / 2.0 * cosine) - T(h / 2.0 * sine);
        break;
    }
    const int y = T(w / 2.0 * sine) + cy - T(h / 2.0 * cosine);

    if (!m_myTransparent) {
        // The box leaves 5 pixels at each end of the text and 3.5 above and below. It is centred
        // in the label whatever the alignment.
        const double boxW = w + 10;
        const double boxH = h + 7;
        // The corners follow the outline from the text's top left through top right and bottom
        // right to bottom left, so the edges do not cross.
        const QPolygon box({
            QPoint(cx - T(boxW / 2 * cosine) - T(boxH / 2 * sine), cy + T(boxW / 2 * sine) - T(boxH / 2 * cosine)),
            QPoint(cx + T(boxW / 2 * cosine) - T(boxH / 2 * sine), cy - T(boxW / 2 * sine) - T(boxH / 2 * cosine)),
            QPoint(cx + T(boxW / 2 * cosine) + T(boxH / 2 * sine), cy - T(boxW / 2 * sine) + T(boxH / 2 * cosine)),
            QPoint(cx - T(boxW / 2 * cosine) + T(boxH / 2 * sine), cy + T(boxW / 2 * sine) + T(boxH / 2 * cosine)),
        });
        painter.setPen(Qt::black);
        painter.setBrush(m_color);
        painter.drawPolygon(box);
    }

    // The caption's top-left corner sits at (left, top); the text turns about it.
    const auto drawCaption = [&](int left, int top, const QColor& color) {
        painter.save();
        painter.translate(left, top);
        // Qt turns clockwise for positive angles, while the style counts counter-clockwise.
        painter.rotate(-angle);
        painter.setPen(color);
        // drawText places the baseline, so the ascent is added to bring the top of the text to the
        // corner.
        painter.drawText(0, metrics.ascent(), m_caption);
        painter.restore();
    };
    if (effect != T3DEffectShort::A3dNormal) {
        if (effect != T3DEffectShort::A3dShadowed)
            drawCaption(x + light, y + light, m_labelStyle.AShadeLeftTop());
        if (effect == T3DEffectShort::A3dShadowed)
            drawCaption(x + m_labelStyle.AHShadeOffSet(), y + m_labelStyle.AVShadeOffSet(),
                        m_labelStyle.AShadeRightBottom());
        else
            drawCaption(x + dark, y + dark, m_labelStyle.AShadeRightBottom());
    }
    // Painted last so that the caption lies over its shaded copies.
    drawCaption(x, y, fontColor);
}

void TRotate3DLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit OnClick();
    QWidget::mouseReleaseEvent(event);
}

} // namespace bexa
