#pragma once

#include <QObject>

namespace bexa {

// Keeps every hint of the application on the screen for one fixed time, the hide pause,
// where Qt would keep it for a time by the length of its text. A widget that sets a time of
// its own keeps it.
class HintHidePause : public QObject {
    Q_OBJECT

public:
    HintHidePause(int pauseMs, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_pauseMs;
};

} // namespace bexa
