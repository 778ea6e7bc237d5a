#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace bexa {

class AbortableReport;

// The small stay-on-top "Printing Status" window with a text line, a bar and Abort.
class TProgressForm : public QDialog {
    Q_OBJECT

public:
    explicit TProgressForm(QWidget* parent = nullptr);

    QLabel* ProgressLabel() const { return progressLabel_; }
    QProgressBar* ProgressBar() const { return progressBar_; }
    QPushButton* ProgressBitBtn() const { return progressBitBtn_; }

    void setText(const QString& text);
    void setTextFont(const QFont& font);
    // The bar keeps a usable range whatever the caller sets, and positions stay inside it.
    void setMinimum(int min);
    void setMaximum(int max);
    void setPosition(int position);
    void stepIt();

    AbortableReport* report() const { return report_; }
    void bindReport(AbortableReport* report) { report_ = report; }
    bool abortPressed() const { return abortPressed_; }
    void clearAbort() { abortPressed_ = false; }

    // Shows the window afresh: centred, painted at once, Abort not pressed.
    void showCentred();

public slots:
    void reject() override;

private:
    void ProgressBitBtnClick();
    void applyRange();

    QLabel* progressLabel_;
    QProgressBar* progressBar_;
    QPushButton* progressBitBtn_;
    AbortableReport* report_ = nullptr;
    bool abortPressed_ = false;
    int minimum_ = 0;
    int maximum_ = 100;
};

} // namespace bexa
