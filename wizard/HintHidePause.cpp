#include "wizard/HintHidePause.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace bexa {

HintHidePause::HintHidePause(int pauseMs, QObject* parent)
    : QObject(parent)
    , m_pauseMs(pauseMs)
{
    qApp->installEventFilter(this);
}

bool HintHidePause::eventFilter(QObject* watched, QEvent* event)
{
    // Set just before the widget shows its hint, so widgets made later are covered too.
    if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->toolTipDuration() < 0)
            widget->setToolTipDuration(m_pauseMs);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace bexa
