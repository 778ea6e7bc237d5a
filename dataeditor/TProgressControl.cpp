/*
 * Shows progress in a small window, counting one step per unit of work. start sets the caption and
 * range and shows the window, step moves the bar and repaints only when its filled width changes
 * by a pixel, and finish hides it. start must come first, since it resets the width step compares
 * against.
 */
#include "dataeditor/TProgressControl.h"

#include "platform/gui/AnsiText.h"

#include <QProgressBar>

namespace bexa {

TProgForm::TProgForm()
{
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    setWindowTitle(QStringLiteral("Loading..."));
    setFixedSize(267, 33);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(7, 11, 252, 10);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
}

void TProgForm::showEvent(QShowEvent* event)
{
    ProgressBar1->setValue(ProgressBar1->minimum());
    QDialog::showEvent(event);
}

TProgressControl::TProgressControl(QObject* parent)
    : QObject(parent)
    , m_form(std::make_unique<TProgForm>())
{
    m_form->setWindowTitle(QStringLiteral("Progress..."));
}

TProgressControl::~TProgressControl() = default;

void TProgressControl::start(const std::string& caption, int maximum)
{
    m_form->setWindowTitle(AnsiText::toQString(caption));
    // A maximum of 0 is raised to 1, because step divides by it.
    m_form->ProgressBar1->setRange(0, std::max(maximum, 1));
    m_shownValue = -1;
    m_form->show();
    m_form->ProgressBar1->setValue(0);
    m_form->repaint();
}

void TProgressControl::step()
{
    QProgressBar* bar = m_form->ProgressBar1;
    const int value = std::min(bar->value() + 1, bar->maximum());
    bar->setValue(value);
    // Widened before multiplying so large counts cannot overflow an int. With 1000 steps on a 252
    // pixel bar, step 3 gives 0 and step 4 gives 1.
    const int pixel = static_cast<int>(static_cast<long long>(value) * bar->width() / bar->maximum());
    if (pixel != m_shownValue) {
        m_shownValue = pixel;
        m_form->repaint();
    }
}

void TProgressControl::finish()
{
    m_form->hide();
}

} // namespace bexa
