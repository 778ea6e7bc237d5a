/*
 * Declares a push button that paints itself and handles its own mouse input, with its look held in
 * plain fields. Inline getters read those fields; most setters are defined out of line, while the
 * pop-up menu and movable setters just store their value. Qt delivers paint, mouse, enter, leave
 * and change events to the protected overrides, and private helpers divide up the mouse handling,
 * image building and drawing. Callers learn of mouse activity and clicks through the signals.
 */
#pragma once

#include "widgets/GlyphImages.h"

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QWidget>



namespace bexa {

enum class TFrameStyle { fsRegular, fsIndent, fsExplorer, fsNone, fsLight, fsDark, fsMono };
// The values run clockwise from the top left corner, 0 to 7, with the centre last as 8.
enum class TTextAlign {
    ttaTopLeft,
    ttaTop,
    ttaTopRight,
    ttaRight,
    ttaBottomRight,
    ttaBottom,
    ttaBottomLeft,
    ttaLeft,
    ttaCenter
};

// The suite's flat push button: a glyph and an optional caption in one of nine places,
// seven frame styles, a pressed look that follows the mouse, a gray glyph while the mouse
// is elsewhere (explorer style), an embossed glyph when disabled, a latched Down state,
// an optional drop-down menu and an optional mode in which the user drags it around.
class TTransparentButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ Caption WRITE SetCaption)

public:
    explicit TTransparentButton(QWidget* parent = nullptr);

    bool AutoGray() const { return m_autoGray; }
    void SetAutoGray(bool value);
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int value);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& value);
    bool Down() const { return m_down; }
    void SetDown(bool value);
    TFrameStyle FrameStyle() const { return m_frameStyle; }
    void SetFrameStyle(TFrameStyle value);
    // Returns a reference to the member, so a caller that needs the image beyond the next SetGlyph
    // or the button's life must copy it; a QImage copy shares its pixels until one side writes.
    const QImage& Glyph() const { return m_glyph; }
    void SetGlyph(const QImage& value);
    int NumGlyphs() const { return m_numGlyphs; }
    void SetNumGlyphs(int value);
    QMenu* PopUpMenu() const { return m_popUpMenu; }
    // Stores the pointer without taking ownership and without asking for a repaint.
    void SetPopUpMenu(QMenu* menu) { m_popUpMenu = menu; }
    bool ShowPressed() const { return m_showPressed; }
    void SetShowPressed(bool value);
    int Spacing() const { return m_spacing; }
    void SetSpacing(int value);
    TTextAlign TextAlign() const { return m_textAlign; }
    void SetTextAlign(TTextAlign value);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool value);
    bool Movable() const { return m_movable; }
    void SetMovable(bool value) { m_movable = value; }

    // Where the glyph goes for the current size, glyph and TextAlign.
    QRect glyphRect() const;
    void Click();

signals:
    void OnClick();
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position);
    void OnMouseMove(Qt::KeyboardModifiers shift, QPoint position);
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position);
    void OnMouseEnter();
    void OnMouseExit();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Has no body here, so it can be instantiated only where its definition is visible; calls
    // belong in the source file that defines it.
    template <typename T>
    void setAndInvalidate(T& field, const T& value);
    void GlyphChanged();
    void BuildImages();
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position);
    void DrawContent(QPainter& painter);
    void DrawGlyph(QPainter& painter, QRect glyph);
    void DrawCaption(QPainter& painter, QRect glyph);
    void updateAccelerator();

    bool m_autoGray = true;
    int m_borderWidth = 1;
    QString m_caption;
    bool m_down = false;
    TFrameStyle m_frameStyle = TFrameStyle::fsExplorer;
    QImage m_glyph;
    int m_numGlyphs = 1;
    // A QPointer turns null when the menu is destroyed elsewhere, so PopUpMenu() can return null
    // even after a menu was set.
    QPointer<QMenu> m_popUpMenu;
    bool m_showPressed = true;
    int m_spacing = 2;
    TTextAlign m_textAlign = TTextAlign::ttaCenter;
    bool m_transparent = true;
    bool m_wordWrap = false;
    bool m_movable = false;

    // Unlike m_down, which callers read and set, the flags and numbers from here on are internal
    // and have no accessors.
    bool FPressed = false;
    bool FDrawPressed = false;
    bool FMouseDown = false;
    bool FMouseInControl = false;
    bool m_clickArmed = false;
    int FDownX = 0;
    int FDownY = 0;
    int m_acceleratorId = 0;
    // Holds the glyph's cells, then the gray image, then the disabled one: two cells give four
    // images, so the last two indexes depend on the cell count.
    GlyphImages FImages;
};

} // namespace bexa
