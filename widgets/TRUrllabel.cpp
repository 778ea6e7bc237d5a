/*
 * Turns a QLabel into a link: Address() joins a prefix chosen by the type with the stored URL, and
 * Open() passes the result to Launcher. The label's text and its URL are separate, so setting one
 * leaves the other alone.
 */
#include "widgets/TRUrllabel.h"

#include "platform/gui/Launcher.h"
#include "platform/gui/MessageBoxPort.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QUrl>

namespace bexa {

TRUrllabel::TRUrllabel(QWidget* parent)
    : QLabel(parent)
{
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setTextColor(Qt::blue);
    setCursor(Qt::PointingHandCursor);
    // The Tab key can reach the label, which keyPressEvent depends on; a click does not move the
    // focus.
    setFocusPolicy(Qt::TabFocus);
}

void TRUrllabel::SetURL(const QString& value)
{
    m_url = value;
}

void TRUrllabel::SetMailSubject(const QString& value)
{
    // The type has to be Mail before the subject is set.
    if (m_urlType != TUrlType::Mail) {
        MessageBoxPort::error(this, mailOnlyText);
        return;
    }
    m_mailSubject = value;
}

QString TRUrllabel::Address() const
{
    switch (m_urlType) {
    case TUrlType::Http:
        return QStringLiteral("http://") + m_url;
    // The subject "Price list" ends the address with "?Subject=Price%20list"; an empty one still
    // leaves "?Subject=".
    case TUrlType::Mail:
        return QStringLiteral("mailto:") + m_url + QStringLiteral("?Subject=")
               + QString::fromLatin1(QUrl::toPercentEncoding(m_mailSubject));
    case TUrlType::Ftp:
        return QStringLiteral("ftp://") + m_url;
    case TUrlType::Custom:
        return m_customUrlType + m_url;
    }
    return m_url;
}

void TRUrllabel::Open()
{
    Launcher::open(Address(), this, [this] { MessageBoxPort::error(this, openFailedText); });
}

void TRUrllabel::setTextColor(const QColor& color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, color);
    setPalette(colours);
}

void TRUrllabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    if (m_detectMouse)
        setTextColor(m_activeColor);
    emit OnMouseEnter();
}

void TRUrllabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    if (m_detectMouse)
        setTextColor(Qt::blue);
    emit OnMouseLeave();
}

void TRUrllabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Letting go outside the label cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Open();
}

void TRUrllabel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || event->key() == Qt::Key_Space) {
        Open();
        // The key counts as handled, so Enter does not go on to a dialog's default button.
        return;
    }
    QLabel::keyPressEvent(event);
}

} // namespace bexa
