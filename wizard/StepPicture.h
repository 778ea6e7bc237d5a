#pragma once

#include <QObject>
#include <QPixmap>

#include <array>
#include <functional>

class QLabel;
class QTimer;

namespace bexa {

// The picture beside the steps: each step shows its own, and the first step's gives way to the
// customers' once the timer runs out.
class StepPicture : public QObject {
    Q_OBJECT

public:
    StepPicture(QLabel* image, QTimer* timer, std::function<int()> currentStep, QObject* parent);

    // A new invoice: the wizard's own picture, and the timer started.
    void showStart();
    void showStep(int step);

private:
    QLabel* m_image;
    QTimer* m_timer;
    std::array<QPixmap, 7> m_pictures;
};

} // namespace bexa
