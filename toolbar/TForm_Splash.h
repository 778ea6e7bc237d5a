#pragma once

#include "toolbar/StartupCheck.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

class QLabel;

namespace bexa {

// The borderless start-up picture: for a number of seconds a status line reports which of
// the suite's programs are present. It runs on a timer, so the desktop stays alive; a
// click or a key ends it early.
class TForm_Splash : public QDialog {
    Q_OBJECT

public:
    explicit TForm_Splash(int seconds, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* fixedLabel;

    // Shows the status of an elapsed second.
    void ShowStep(int second);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void tick();

    int m_seconds;
    StartupCheck m_check;
    QElapsedTimer m_elapsed;
    QTimer m_timer;
};

} // namespace bexa
