#pragma once

#include "dataeditor/ProgressSink.h"

#include <QDialog>
#include <QObject>

#include <memory>

class QProgressBar;

namespace bexa {

// The small window with one progress bar shown while the editor packs, merges, imports and
// exports. It has no Abort button: the work does not stop for it.
class TProgForm : public QDialog {
    Q_OBJECT

public:
    TProgForm();

    QProgressBar* ProgressBar1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// Drives a TProgForm: a caption and a maximum, then one step per record or line. Repaints
// only when the bar moves a pixel's worth, so a long run is not slowed by drawing.
class TProgressControl : public QObject, public ProgressSink {
    Q_OBJECT

public:
    explicit TProgressControl(QObject* parent = nullptr);
    ~TProgressControl() override;

    void start(const std::string& caption, int maximum) override;
    void step() override;
    void finish() override;

    TProgForm* form() const { return m_form.get(); }

private:
    std::unique_ptr<TProgForm> m_form;
    int m_shownValue = -1;
};

} // namespace bexa
