/*
 * Steps a number by arrow buttons or by the Up and Down keys of an associated edit. Both routes
 * end in step(), which reads the edit's text, moves within the range, writes the text back and
 * emits OnClick. Text changes, typed or written by the code, flow back into m_position through the
 * textChanged connection, so the position stays a whole number in range even while the edit shows
 * something else.
 */
#include "widgets/TUpDown.h"

#include "platform/core/Formatting.h"
#include "platform/gui/AnsiText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace bexa {

// The minimum must not exceed the maximum, because std::clamp is undefined for reversed bounds.
TUpDown::TUpDown(int minimum, int maximum, int increment, QWidget* parent)
    : QWidget(parent)
    , m_min(minimum)
    , m_max(maximum)
    , m_increment(increment)
    , m_position(minimum)
{
    btnUp = new QToolButton(this);
    btnUp->setArrowType(Qt::UpArrow);
    // While the arrow is held down, auto-repeat keeps emitting clicked, so each repeat is one
    // step.
    btnUp->setAutoRepeat(true);
    btnDown = new QToolButton(this);
    btnDown->setArrowType(Qt::DownArrow);
    btnDown->setAutoRepeat(true);
    for (QToolButton* button : {btnUp, btnDown}) {
        // Without focus on the arrows, the caret stays in the edit when they are clicked.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        button->setFixedWidth(16);
        button->setMinimumHeight(1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(btnUp);
    layout->addWidget(btnDown);
    connect(btnUp, &QToolButton::clicked, this, [this] { step(+1); });
    connect(btnDown, &QToolButton::clicked, this, [this] { step(-1); });
}

void TUpDown::SetAssociate(QLineEdit* edit)
{
    // The edit must not be null. Its text and the position are not matched up here; that happens
    // at the next SetPosition, step or text change.
    m_associate = edit;
    m_associate->installEventFilter(this);
    // The arrows stand beside the edit, as high as it is.
    setFixedHeight(m_associate->sizeHint().height());
    connect(m_associate, &QLineEdit::textChanged, this, [this](const QString& text) {
        const long long typed = Format::strToIntDef(AnsiText::fromQString(text), m_position);
        // Clamping as long long comes before the cast, so a huge number cannot wrap in int. The
        // text itself stays as typed.
        m_position = clamped(static_cast<int>(std::clamp<long long>(typed, m_min, m_max)));
    });
}

QWidget* TUpDown::besideEdit(QLineEdit* edit, TUpDown* upDown, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Adding the widgets to the layout makes box their parent, so they are destroyed with it.
    layout->addWidget(edit);
    layout->addWidget(upDown);
    upDown->SetAssociate(edit);
    return box;
}

int TUpDown::clamped(int position) const
{
    return std::clamp(position, m_min, m_max);
}

void TUpDown::SetPosition(int position)
{
    m_position = clamped(position);
    if (m_associate)
        m_associate->setText(QString::fromStdString(Format::intToStr(m_position)));
}

void TUpDown::step(int direction)
{
    if (!isEnabled())
        return;
    // The step starts from the number shown, so a fraction stays (2.5 gives 3.5).
    long double shown = m_position;
    if (m_associate) {
        const std::optional<long double> typed = Format::tryStrToFloat(AnsiText::fromQString(m_associate->text()));
        if (typed && std::isfinite(*typed))
            shown = *typed;
    }
    // With a range of 0 to 100 and a step of 1, 99.5 goes up to 100, and 250 goes down to 100. At
    // a limit next equals shown, so nothing is written or emitted.
    const long double next = std::clamp<long double>(shown + direction * m_increment, m_min, m_max);
    // A number typed past the range is left alone rather than stepped the other way (up
    // from 50,000 never gives 32,767).
    if ((next - shown) * direction <= 0)
        return;
    if (next == std::trunc(next)) {
        SetPosition(static_cast<int>(next));
    } else {
        // Set before the text, since the textChanged handler falls back on m_position: 2.5 stepped
        // up shows 3.5, and OnClick carries 3. A fraction can only come from the edit, so
        // m_associate is set here.
        m_position = clamped(static_cast<int>(std::trunc(next)));
        m_associate->setText(AnsiText::toQString(Format::floatToStr(next)));
    }
    emit OnClick(m_position);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_associate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? +1 : -1);
            // The key is consumed even when step() changes nothing, so the edit never handles it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace bexa
