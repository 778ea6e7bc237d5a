/*
 * Shows a fixed-size window with a text line, a bar and an Abort button. Changes of range and
 * position go through applyRange() and setPosition(), which keep the range from being empty and
 * the position inside it. A press of Abort is kept in abortPressed_ and passed to the bound
 * report; the flag stays set until clearAbort(), which showCentred() also calls.
 */
#include "report/TProgressForm.h"

#include "report/AbortableReport.h"
#include "platform/gui/ScreenCentre.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace bexa {

TProgressForm::TProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , progressLabel_(new QLabel(this))
    , progressBar_(new QProgressBar(this))
    , progressBitBtn_(new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                      QStringLiteral("Abort"), this))
{
    setWindowTitle(QStringLiteral("Printing Status"));
    setFixedSize(291, 79);
    progressLabel_->setGeometry(0, 2, 288, 13);
    progressBar_->setGeometry(6, 25, 279, 16);
    applyRange();
    progressBar_->setTextVisible(false);
    progressBitBtn_->setGeometry(112, 51, 67, 24);
    connect(progressBitBtn_, &QPushButton::clicked, this, &TProgressForm::ProgressBitBtnClick);
}

void TProgressForm::setText(const QString& text)
{
    progressLabel_->setText(text);
    // repaint() paints at once, so the text appears even while a printing report keeps the event
    // loop waiting.
    if (isVisible())
        progressLabel_->repaint();
}

void TProgressForm::setTextFont(const QFont& font)
{
    progressLabel_->setFont(font);
    // A larger font makes the label higher, but it never gets lower than its original 13 pixels.
    progressLabel_->resize(progressLabel_->width(), std::max(13, progressLabel_->sizeHint().height()));
}

void TProgressForm::setMinimum(int min)
{
    minimum_ = min;
    applyRange();
}

void TProgressForm::setMaximum(int max)
{
    maximum_ = max;
    applyRange();
}

// An empty range would turn the bar into a busy indicator; an empty bar is meant.
void TProgressForm::applyRange()
{
    // setRange() resets the bar when its value falls outside the new range, so the position is
    // saved and put back clamped. Minimum 5 with maximum 5 gives the range 5 to 6.
    const int position = progressBar_->value();
    progressBar_->setRange(minimum_, std::max(maximum_, minimum_ + 1));
    setPosition(position);
}

void TProgressForm::setPosition(int position)
{
    // QProgressBar ignores a value outside its range; clamping moves the bar to the nearer end
    // instead.
    progressBar_->setValue(std::clamp(position, progressBar_->minimum(), progressBar_->maximum()));
}

void TProgressForm::stepIt()
{
    setPosition(progressBar_->value() + 1);
}

void TProgressForm::showCentred()
{
    clearAbort();
    ScreenCentre::place(*this);
    show();
    repaint();
}

// The window goes away through Abort or its owner, not through Escape.
void TProgressForm::reject()
{
}

void TProgressForm::ProgressBitBtnClick()
{
    abortPressed_ = true;
    if (report_)
        report_->abortReport();
    hide();
}

} // namespace bexa
