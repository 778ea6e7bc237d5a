/*
 * Shows a step's side text read-only and reacts to the mouse through one event filter, installed
 * on the window, the panel and the text's viewport. Moves over the window reset the background,
 * while moves over the other two refresh the hint.
 */
#include "wizard/SideTextPanel.h"

#include <QMouseEvent>
#include <QTextEdit>

namespace bexa {

SideTextPanel::SideTextPanel(QWidget* window)
    : QFrame(window)
    , m_text(new QTextEdit(this))
{
    m_text->setReadOnly(true);
    m_text->viewport()->setBackgroundRole(QPalette::Button);
    // The window's own mouse moves bring the text's colour back.
    for (QWidget* watched : {window, static_cast<QWidget*>(this), m_text->viewport()}) {
        // Without tracking, Qt reports moves only while a button is held down.
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }
}

bool SideTextPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        if (watched == parent())
            m_text->viewport()->setBackgroundRole(QPalette::Button);
        else
            showHint(*static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event)->position().toPoint());
    }
    return QFrame::eventFilter(watched, event);
}

void SideTextPanel::showHint(const QWidget& over, QPoint position)
{
    constexpr int hintLines = 6;
    constexpr int rightEdge = 25;
    const QStringList lines = m_text->toPlainText().split(QLatin1Char('\n'));
    QString hint = QStringLiteral("\n\r");
    // Shorter texts are padded with empty lines, so the hint keeps its height.
    for (int i = 0; i < hintLines; ++i)
        hint += (i < lines.size() ? lines[i] : QString()) + QStringLiteral("\n\r");
    m_text->setToolTip(hint);
    setToolTip(hint);
    // The position is relative to the widget under the mouse: at a width of 200 the edge starts at
    // x = 175.
    if (position.x() >= over.width() - rightEdge)
        m_text->viewport()->setBackgroundRole(QPalette::Base);
}

} // namespace bexa
