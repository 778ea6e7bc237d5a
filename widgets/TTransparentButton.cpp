/*
 * Draws a button with a frame, a picture and a caption, and turns mouse and shortcut input into
 * signals. Mouse events pass through MouseDown and MouseUp, which keep the pressed flags;
 * paintEvent draws the frame those flags call for, and DrawContent then places the picture and
 * sets the caption around it. Click() is reached by a completed left click or by the caption's
 * mnemonic. A new picture, picture count or palette rebuilds FImages, from which DrawGlyph chooses
 * by index.
 */
#include "widgets/TTransparentButton.h"

#include "platform/gui/AssignIfChanged.h"

#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

namespace bexa {

namespace {

// A rectangle as the frame drawing counts it: right and bottom lie just outside.
struct Box {
    // {0, 0, 40, 40} covers pixels 0 to 39, and the width is simply right minus left.
    int left;
    int top;
    int right;
    int bottom;
};

// w rings inside box: top and left edges in top, bottom and right edges in bottom; the
// box shrinks by one pixel per ring.
void Frame3D(QPainter& painter, Box& box, const QColor& top, const QColor& bottom, int w)
{
    // The caller's box is changed, so a second call draws just inside the first. A box 3 pixels
    // wide takes rings at widths 3 and 1 and then stops, however large w is.
    for (int ring = 0; ring < w && box.right > box.left && box.bottom > box.top; ++ring) {
        const int width = box.right - box.left;
        const int height = box.bottom - box.top;
        painter.fillRect(box.left, box.top, width, 1, top);
        painter.fillRect(box.left, box.top, 1, height, top);
        // Drawn after the top and left edges, so the top-right and bottom-left corner pixels get
        // the bottom colour.
        painter.fillRect(box.left, box.bottom - 1, width, 1, bottom);
        painter.fillRect(box.right - 1, box.top, 1, height, bottom);
        box = {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
    }
}

void Frame3D(QPainter& painter, Box&& box, const QColor& top, const QColor& bottom, int w)
{
    // A named parameter is an lvalue, so this calls the overload above and not itself. The
    // shrunken temporary is dropped.
    Frame3D(painter, box, top, bottom, w);
}

// A rectangle outlined in the pen colour and width and filled with the face colour.
void Rectangle(QPainter& painter, Box box, const QColor& pen, int penWidth, const QColor& face)
{
    // Filled first, or the face would cover the outline.
    painter.fillRect(box.left, box.top, box.right - box.left, box.bottom - box.top, face);
    Frame3D(painter, box, pen, pen, penWidth);
}

// The system colours of the frames and images; the same whatever the button's state.
QColor systemColour(const QWidget& widget, QPalette::ColorRole role)
{
    // The Active group is named outright because a disabled widget would otherwise hand out its
    // Disabled colours.
    return widget.palette().color(QPalette::Active, role);
}

bool glyphAtTop(TTextAlign align)
{
    // The alignment says where the caption stands, so the picture goes to the opposite edge.
    return align == TTextAlign::ttaBottomRight || align == TTextAlign::ttaBottom
           || align == TTextAlign::ttaBottomLeft;
}

bool glyphAtBottom(TTextAlign align)
{
    return align == TTextAlign::ttaTopLeft || align == TTextAlign::ttaTop
           || align == TTextAlign::ttaTopRight;
}

} // namespace

TTransparentButton::TTransparentButton(QWidget* parent)
    : QWidget(parent)
{
    resize(40, 40);
    // No background of its own: the parent shows through wherever nothing is painted.
    setAttribute(Qt::WA_NoSystemBackground);
    // Brings move events without a button held, so OnMouseMove also fires while hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

template <typename T>
void TTransparentButton::setAndInvalidate(T& field, const T& value)
{
    if (assignIfChanged(field, value))
        update();
}

// These settings only affect painting, and BuildImages uses none of them, so a repaint is enough.
void TTransparentButton::SetAutoGray(bool value) { setAndInvalidate(m_autoGray, value); }
void TTransparentButton::SetBorderWidth(int value) { setAndInvalidate(m_borderWidth, value); }
void TTransparentButton::SetFrameStyle(TFrameStyle value) { setAndInvalidate(m_frameStyle, value); }
void TTransparentButton::SetShowPressed(bool value) { setAndInvalidate(m_showPressed, value); }
void TTransparentButton::SetSpacing(int value) { setAndInvalidate(m_spacing, value); }
void TTransparentButton::SetTextAlign(TTextAlign value) { setAndInvalidate(m_textAlign, value); }
void TTransparentButton::SetTransparent(bool value) { setAndInvalidate(m_transparent, value); }
void TTransparentButton::SetWordWrap(bool value) { setAndInvalidate(m_wordWrap, value); }

void TTransparentButton::SetCaption(const QString& value)
{
    if (!assignIfChanged(m_caption, value))
        return;
    updateAccelerator();
    update();
}

void TTransparentButton::SetNumGlyphs(int value)
{
    // A count outside 1 to 4 is ignored, not brought into range.
    if (value < 1 || value > 4 || value == m_numGlyphs)
        return;
    m_numGlyphs = value;
    BuildImages();
    update();
}

void TTransparentButton::SetDown(bool value)
{
    if (!assignIfChanged(m_down, value))
        return;
    // Both flags follow the value, so lifting the button also clears a pressed look that MouseUp
    // left in place while it was down.
    FPressed = value;
    FDrawPressed = value;
    repaint();
}

void TTransparentButton::SetGlyph(const QImage& value)
{
    m_glyph = value.convertToFormat(QImage::Format_ARGB32);
    GlyphChanged();
}

void TTransparentButton::GlyphChanged()
{
    update();
    // The count has to be settled before BuildImages, which is given it along with the picture.
    m_numGlyphs = GlyphImages::NumGlyphsFor(m_glyph, m_numGlyphs);
    BuildImages();
}

void TTransparentButton::BuildImages()
{
    // The colours go into the images, so a palette change needs another call; changeEvent makes
    // it.
    FImages.BuildImages(m_glyph, m_numGlyphs,
                        {systemColour(*this, QPalette::Button), systemColour(*this, QPalette::Light),
                         systemColour(*this, QPalette::Dark)});
    update();
}

void TTransparentButton::updateAccelerator()
{
    // An id of 0 stands for no shortcut. The old one is released first, or the previous caption's
    // letter would keep working.
    if (m_acceleratorId != 0)
        releaseShortcut(m_acceleratorId);
    // "&Open" gives Alt+O; a caption without a marked letter gives an empty sequence.
    const QKeySequence mnemonic = QKeySequence::mnemonic(m_caption);
    m_acceleratorId = mnemonic.isEmpty() ? 0 : grabShortcut(mnemonic);
}

bool TTransparentButton::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut
        && static_cast<QShortcutEvent*>(event)->shortcutId() == m_acceleratorId) {
        // A shortcut only emits OnClick: the pressed look and the down and up signals are left
        // out. The event is consumed even when the button is disabled.
        if (isEnabled())
            Click();
        return true;
    }
    return QWidget::event(event);
}

void TTransparentButton::Click()
{
    emit OnClick();
}

QRect TTransparentButton::glyphRect() const
{
    // The pictures stand side by side, so a strip 32 wide with 2 pictures gives 16. If the
    // division comes to 0, the full width is used.
    const int gw = m_numGlyphs > 0 && m_glyph.width() / m_numGlyphs > 0 ? m_glyph.width() / m_numGlyphs
                                                                         : m_glyph.width();
    const int gh = m_glyph.height();
    int y = (height() - gh) / 2;
    // With a height of 40, a picture 16 high and a spacing of 4, y is 4 for a caption below, 20
    // for one above and 12 otherwise.
    if (glyphAtTop(m_textAlign))
        y = m_spacing;
    else if (glyphAtBottom(m_textAlign))
        y = height() - gh - m_spacing;
    int x = (width() - gw) / 2;
    // A caption on the left puts the picture on the right, and the reverse.
    if (m_textAlign == TTextAlign::ttaLeft)
        x = width() - gw - m_spacing;
    else if (m_textAlign == TTextAlign::ttaRight)
        x = m_spacing;
    return {x, y, gw, gh};
}

void TTransparentButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor black = Qt::black;
    const QColor highlight = systemColour(*this, QPalette::Light);
    const QColor shadow = systemColour(*this, QPalette::Dark);
    const QColor face = systemColour(*this, QPalette::Button);
    const QColor dark = systemColour(*this, QPalette::Shadow);
    const int w = width();
    const int h = height();
    const Box all{0, 0, w, h};

    // First pass: the outline and, unless transparent, the face. The pressed or raised edges are
    // drawn over it afterwards.
    switch (m_frameStyle) {
    case TFrameStyle::fsRegular:
        if (m_transparent)
            Frame3D(painter, Box{1, 1, w, h}, black, black, m_borderWidth);
        else
            Rectangle(painter, {1, 1, w, h}, black, m_borderWidth, face);
        break;
    case TFrameStyle::fsIndent:
        if (m_transparent)
            Frame3D(painter, Box{0, 0, w - 1, h - 1}, shadow, shadow, m_borderWidth);
        else
            Rectangle(painter, {0, 0, w - 1, h - 1}, shadow, m_borderWidth, face);
        // The same outline one pixel further right and down, in the light colour, makes the frame
        // look engraved.
        Frame3D(painter, Box{1, 1, w, h}, highlight, highlight, m_borderWidth);
        break;
    default:
        if (!m_transparent)
            painter.fillRect(rect(), face);
        break;
    }

    // Consecutive calls share this box: with a border width of 2 the first covers the outer two
    // pixels and the second the next two.
    Box frame = all;
    if (FDrawPressed) {
        switch (m_frameStyle) {
        case TFrameStyle::fsRegular:
        case TFrameStyle::fsIndent:
            if (m_showPressed) {
                Frame3D(painter, frame, black, highlight, m_borderWidth);
                Frame3D(painter, frame, shadow, face, m_borderWidth);
            }
            break;
        case TFrameStyle::fsExplorer:
            // A button held down keeps its frame when the pointer leaves; otherwise this style
            // shows one only under the pointer.
            if (FMouseInControl || m_down) {
                if (m_showPressed)
                    Frame3D(painter, frame, shadow, highlight, m_borderWidth);
                else
                    Frame3D(painter, frame, highlight, shadow, m_borderWidth);
            }
            break;
        case TFrameStyle::fsLight:
            if (m_showPressed)
                Frame3D(painter, frame, shadow, highlight, 1);
            break;
        case TFrameStyle::fsDark:
            if (m_showPressed)
                Frame3D(painter, frame, dark, face, 1);
            break;
        case TFrameStyle::fsMono:
            if (m_showPressed)
                Frame3D(painter, frame, dark, highlight, 1);
            break;
        case TFrameStyle::fsNone:
            break;
        }
    } else {
        switch (m_frameStyle) {
        case TFrameStyle::fsRegular:
            Frame3D(painter, frame, highlight, black, m_borderWidth);
            Frame3D(painter, frame, face, shadow, m_borderWidth);
            break;
        case TFrameStyle::fsIndent:
            Frame3D(painter, frame, shadow, highlight, m_borderWidth);
            break;
        case TFrameStyle::fsExplorer:
            if (FMouseInControl)
                Frame3D(painter, frame, highlight, shadow, m_borderWidth);
            break;
        case TFrameStyle::fsNone:
            break;
        case TFrameStyle::fsLight:
            Frame3D(painter, frame, highlight, shadow, 1);
            break;
        case TFrameStyle::fsDark:
            Frame3D(painter, frame, face, dark, 1);
            break;
        case TFrameStyle::fsMono:
            Frame3D(painter, frame, highlight, dark, 1);
            break;
        }
    }
    // Comes last so that the picture and caption lie over the frame.
    DrawContent(painter);
}

void TTransparentButton::DrawContent(QPainter& painter)
{
    // Needed even without a picture: its rectangle then has no size but still anchors the caption.
    const QRect glyph = glyphRect();
    if (!m_glyph.isNull())
        DrawGlyph(painter, glyph);
    if (!m_caption.isEmpty())
        DrawCaption(painter, glyph);
}

void TTransparentButton::DrawGlyph(QPainter& painter, QRect glyph)
{
    if (FImages.isEmpty())
        return;
    // Index 0 is the normal picture, 1 the disabled and 2 the pressed one. The later tests
    // override this choice, so their order matters.
    int index = 0;
    if (m_numGlyphs == 2 && !isEnabled())
        index = 1;
    else if (m_numGlyphs >= 3)
        index = !isEnabled() ? 1 : (FDrawPressed ? 2 : 0);
    // The picture and the caption both move one pixel right and down, so they stay together.
    if (FDrawPressed && m_showPressed)
        glyph.translate(1, 1);
    // Gray is the idle look of an enabled button; a disabled one always looks disabled.
    if (isEnabled() && m_frameStyle == TFrameStyle::fsExplorer && m_autoGray && !FMouseInControl)
        index = FImages.grayIndex();
    // Only a single picture needs the made-up disabled image; a strip of two or more brings its
    // own at index 1.
    if (!isEnabled() && m_numGlyphs == 1)
        index = FImages.disabledIndex();
    // Filled after the shift, so the patch stays under the picture.
    if (!m_transparent)
        painter.fillRect(glyph, systemColour(*this, QPalette::Button));
    painter.drawImage(glyph.topLeft(), FImages.image(index));
}

void TTransparentButton::DrawCaption(QPainter& painter, QRect glyph)
{
    painter.setFont(font());
    // Measuring and drawing share these flags; otherwise the caption could break into lines
    // differently from the size worked out for it.
    const int flags = Qt::TextShowMnemonic | (m_wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine);
    const QRect measured = painter.fontMetrics().boundingRect(rect(), flags | Qt::AlignLeft | Qt::AlignTop,
                                                              m_caption);
    const int tw = measured.width();
    const int th = measured.height();
    const int w = width();
    const int h = height();
    // Vertical places are counted from the picture: with its top at 20, text 12 high and a spacing
    // of 4, the caption starts at 4.
    const int above = glyph.top() - th - m_spacing;
    const int below = glyph.top() + glyph.height() + m_spacing;
    QPoint offset;
    switch (m_textAlign) {
    case TTextAlign::ttaTopLeft: offset = {m_spacing, above}; break;
    case TTextAlign::ttaTop: offset = {w / 2 - tw / 2, above}; break;
    case TTextAlign::ttaTopRight: offset = {w - tw - m_spacing, above}; break;
    case TTextAlign::ttaRight: offset = {w - tw - m_spacing, h / 2 - th / 2}; break;
    case TTextAlign::ttaBottomRight: offset = {w - tw - m_spacing, below}; break;
    case TTextAlign::ttaBottom: offset = {w / 2 - tw / 2, below}; break;
    case TTextAlign::ttaBottomLeft: offset = {m_spacing, below}; break;
    case TTextAlign::ttaLeft: offset = {m_spacing, h / 2 - th / 2}; break;
    case TTextAlign::ttaCenter: offset = {w / 2 - tw / 2, h / 2 - th / 2}; break;
    }
    QRect area(offset, QSize(tw, th));
    if (FDrawPressed && m_showPressed)
        area.translate(1, 1);
    const int drawFlags = flags | Qt::AlignCenter | Qt::TextDontClip;
    if (isEnabled()) {
        painter.setPen(systemColour(*this, QPalette::ButtonText));
        painter.drawText(area, drawFlags, m_caption);
    } else {
        // The light copy, one pixel right and down, has to be drawn first so that the dark text
        // lies over it and looks engraved.
        painter.setPen(systemColour(*this, QPalette::Light));
        painter.drawText(area.translated(1, 1), drawFlags, m_caption);
        painter.setPen(systemColour(*this, QPalette::Dark));
        painter.drawText(area, drawFlags, m_caption);
    }
}

void TTransparentButton::mousePressEvent(QMouseEvent* event)
{
    // Other buttons also go through MouseDown and look pressed, but only the left one can end in a
    // click.
    m_clickArmed = isEnabled() && event->button() == Qt::LeftButton;
    MouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void TTransparentButton::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position)
{
    // While one button is held, pressing a second is ignored.
    if (!isEnabled() || FMouseDown)
        return;
    FMouseDown = true;
    emit OnMouseDown(button, shift, position);
    if (m_movable) {
        // The point where the button was gripped, in its own coordinates; mouseMoveEvent drags
        // relative to it.
        FDownX = position.x();
        FDownY = position.y();
    }
    if (rect().contains(position)) {
        FPressed = true;
        FDrawPressed = true;
        // Painted at once, so the pressed look is on screen before a menu blocks below.
        repaint();
    }
    if (m_popUpMenu) {
        // The menu takes the release; the button lets go once it closes.
        m_clickArmed = false;
        m_popUpMenu->exec(mapToGlobal(QPoint(0, height())));
        // Called by hand because exec returns only when the menu has closed. Should a release
        // still arrive, FMouseDown is already false and MouseUp returns at once.
        MouseUp(button, shift, position);
    }
}

void TTransparentButton::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    // Worked out before MouseUp, whose slots may move or resize the button.
    const bool click = m_clickArmed && event->button() == Qt::LeftButton && rect().contains(position);
    m_clickArmed = false;
    MouseUp(event->button(), event->modifiers(), position);
    // OnClick comes after OnMouseUp, when a button that is not held down is already drawn
    // released.
    if (click)
        Click();
}

void TTransparentButton::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position)
{
    if (!isEnabled() || !FMouseDown)
        return;
    // Cleared before the test for m_down, or a button held down would refuse each later press.
    FMouseDown = false;
    // A button held down keeps its pressed look and sends no OnMouseUp.
    if (m_down)
        return;
    emit OnMouseUp(button, shift, position);
    FPressed = false;
    FDrawPressed = false;
    repaint();
}

void TTransparentButton::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    emit OnMouseMove(event->modifiers(), position);
    if (!FPressed)
        return;
    QPoint local = position;
    if (m_movable && FMouseDown) {
        // Positions are relative to the button, which moves along: gripped at 10 with the pointer
        // now at 13, it goes 3 pixels right, and the pointer is back at 10.
        move(x() + position.x() - FDownX, y() + position.y() - FDownY);
        local = QPoint(FDownX, FDownY);
    }
    const bool inside = rect().contains(local);
    // Repaints only when the pointer crosses the edge: the button looks released outside and
    // pressed again inside.
    if (inside != FDrawPressed) {
        FDrawPressed = inside;
        repaint();
    }
}

void TTransparentButton::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (!isEnabled())
        return;
    FMouseInControl = true;
    emit OnMouseEnter();
    // Only this style draws differently under the pointer, in its frame and its gray picture.
    if (m_frameStyle == TFrameStyle::fsExplorer)
        repaint();
}

void TTransparentButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!isEnabled())
        return;
    FMouseInControl = false;
    emit OnMouseExit();
    if (m_frameStyle == TFrameStyle::fsExplorer)
        repaint();
}

void TTransparentButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled()) {
            // MouseUp and leaveEvent return early on a disabled button, so a press or hover under
            // way would stay set until it is enabled again.
            FDrawPressed = false;
            FPressed = false;
            FMouseDown = false;
            FMouseInControl = false;
        }
        repaint();
    } else if (event->type() == QEvent::PaletteChange) {
        // The images still hold the old system colours.
        BuildImages();
    }
}

} // namespace bexa
