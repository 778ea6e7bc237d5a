#pragma once

#include "report/ReportProgressSink.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>

#include <memory>

namespace bexa {

class AbortableReport;
class TProgressForm;

// Drives a "Printing Status" window for a report that prints, with Abort stopping the job;
// also serves as a plain progress window. Each component owns its own window.
class TRWProgress : public QObject, public ReportProgressSink {
    Q_OBJECT

public:
    explicit TRWProgress(QObject* parent = nullptr);
    ~TRWProgress() override;

    const QString& Text() const { return text_; }
    void SetText(const QString& value);
    const QFont& TextFont() const { return textFont_; }
    void SetTextFont(const QFont& value);
    int Min() const { return min_; }
    void SetMin(int value);
    int Max() const { return max_; }
    void SetMax(int value);
    int Progress() const { return progress_; }
    void SetProgress(int value);
    // Stored only: the bar always steps by one.
    int Step() const { return step_; }
    void SetStep(int value) { step_ = value; }
    // Stored only: not applied to the bar.
    const QColor& GaugeColor() const { return gaugeColor_; }
    void SetGaugeColor(const QColor& value) { gaugeColor_ = value; }
    const QFont& GaugeFont() const { return gaugeFont_; }
    void SetGaugeFont(const QFont& value) { gaugeFont_ = value; }

    AbortableReport* ReportWorks() const { return reportWorks_; }
    // Watches the report and registers as its progress sink, so Abort works between pages.
    void SetReportWorks(AbortableReport* value);

    void Show();
    void Hide();
    // Advances the bar while the report runs (true); once it stopped fires OnAbort (false).
    bool StepIt();
    void Complete();

    // An Abort pressed for an earlier report does not stop this one.
    void reportStarted() override;
    // Between pages the window answers, so Abort takes effect while a report prints.
    void pageStarted(int page) override;
    // Whether Abort was pressed since the window was last shown or the report began.
    bool aborted() const override;
    void reportGone() override;

    TProgressForm& window() const { return *window_; }

signals:
    void OnAbort();
    void OnHide();
    void OnShow();
    void OnStep();

private:
    void forgetReport();

    std::unique_ptr<TProgressForm> window_;
    QString text_;
    QFont textFont_;
    int min_ = 0;
    int max_ = 0;
    int progress_ = 0;
    int step_ = 0;
    QColor gaugeColor_{Qt::blue};
    QFont gaugeFont_;
    AbortableReport* reportWorks_ = nullptr;
};

} // namespace bexa
