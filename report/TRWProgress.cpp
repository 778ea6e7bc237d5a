/*
 * Links a report to its progress window. Settings are kept here and forwarded to the window, while
 * page starts and the question whether to abort come from the report through ReportProgressSink.
 * Component and report point at each other, so whichever goes first must break the link: the
 * destructor through SetReportWorks(nullptr), the report through reportGone().
 */
#include "report/TRWProgress.h"

#include "report/AbortableReport.h"
#include "report/TProgressForm.h"

#include <QCoreApplication>

namespace bexa {

TRWProgress::TRWProgress(QObject* parent)
    : QObject(parent)
    , window_(std::make_unique<TProgressForm>())
{
}

TRWProgress::~TRWProgress()
{
    SetReportWorks(nullptr);
}

// The report is already being destroyed, so nothing is called on it here, unlike in
// SetReportWorks().
void TRWProgress::reportGone()
{
    forgetReport();
}

// The window must not keep a report it no longer hears from: Abort would reach a freed one.
void TRWProgress::forgetReport()
{
    // Only this component's report is unbound; another one bound directly through window() stays.
    if (window_->report() == reportWorks_)
        window_->bindReport(nullptr);
    reportWorks_ = nullptr;
}

void TRWProgress::SetReportWorks(AbortableReport* value)
{
    if (value == reportWorks_)
        return;
    if (reportWorks_) {
        reportWorks_->SetProgressSink(nullptr);
        forgetReport();
    }
    reportWorks_ = value;
    if (reportWorks_)
        reportWorks_->SetProgressSink(this);
}

void TRWProgress::SetText(const QString& value)
{
    text_ = value;
    window_->setText(value);
}

void TRWProgress::SetTextFont(const QFont& value)
{
    textFont_ = value;
    window_->setTextFont(value);
}

void TRWProgress::SetMin(int value)
{
    min_ = value;
    window_->setMinimum(value);
}

void TRWProgress::SetMax(int value)
{
    max_ = value;
    window_->setMaximum(value);
}

void TRWProgress::SetProgress(int value)
{
    progress_ = value;
    window_->setPosition(value);
}

void TRWProgress::Show()
{
    if (reportWorks_)
        window_->bindReport(reportWorks_);
    window_->setTextFont(textFont_);
    window_->setText(text_);
    window_->showCentred();
    emit OnShow();
}

void TRWProgress::Hide()
{
    window_->hide();
    emit OnHide();
}

bool TRWProgress::StepIt()
{
    if (!reportWorks_)
        return false;
    // Read once, so that the step and the result agree even if a slot starts or stops the report.
    const bool running = reportWorks_->isRunning();
    if (running)
        window_->stepIt();
    else
        emit OnAbort();
    emit OnStep();
    return running;
}

void TRWProgress::Complete()
{
    window_->setPosition(max_);
}

void TRWProgress::reportStarted()
{
    window_->clearAbort();
}

void TRWProgress::pageStarted(int)
{
    // Handling events lets a click on Abort arrive between pages. A hidden window offers no
    // button, so the report then runs on without handling events.
    if (window_->isVisible())
        QCoreApplication::processEvents();
}

bool TRWProgress::aborted() const
{
    return window_->abortPressed();
}

} // namespace bexa
