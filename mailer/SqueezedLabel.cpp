#include "mailer/SqueezedLabel.h"

#include <QResizeEvent>

namespace bexa {

SqueezedLabel::SqueezedLabel(QWidget* parent)
    : QLabel(parent)
{
    // The label takes the width its layout gives it, whatever the length of its text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void SqueezedLabel::setFullText(const QString& text)
{
    m_fullText = text;
    squeeze();
}

void SqueezedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    squeeze();
}

void SqueezedLabel::squeeze()
{
    const QString shown = fontMetrics().elidedText(m_fullText, Qt::ElideRight, contentsRect().width());
    setText(shown);
    setToolTip(shown == m_fullText ? QString() : m_fullText);
}

} // namespace bexa
