#include "wizard/StepPicture.h"

#include "wizard/StepRouter.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>

// The pictures are resources of a static library: they are registered by hand.
static void registerWizardResources()
{
    Q_INIT_RESOURCE(wizard);
}

namespace bexa {

namespace {

constexpr int maxSteps = StepRouter::stepCount;

// Pictures of WizardImageList, in their order.
constexpr std::array<const char*, 7> pictureFiles{"wizard", "customers", "products", "desktop",
                                                  "calculate", "basic", "invoice"};
// The picture each step shows; each of the steps 3, 5 and 7 differs from the one before it.
constexpr std::array<int, maxSteps + 1> stepPicture{0, 0, 2, 1, 3, 2, 4, 6, 5, 5, 6};

} // namespace

StepPicture::StepPicture(QLabel* image, QTimer* timer, std::function<int()> currentStep, QObject* parent)
    : QObject(parent)
    , m_image(image)
    , m_timer(timer)
{
    registerWizardResources();
    for (std::size_t i = 0; i < pictureFiles.size(); ++i)
        m_pictures[i] = QPixmap(QStringLiteral(":/wizard/pictures/%1.png").arg(QLatin1String(pictureFiles[i])));
    // The step-1 picture gives way to the customers' once; later steps keep their own.
    connect(timer, &QTimer::timeout, this, [this, currentStep = std::move(currentStep)] {
        if (currentStep() == 1)
            m_image->setPixmap(m_pictures[1]);
    });
}

void StepPicture::showStart()
{
    m_image->setPixmap(m_pictures[0]);
    m_timer->start();
}

void StepPicture::showStep(int step)
{
    m_image->setPixmap(m_pictures[static_cast<std::size_t>(
        stepPicture.at(static_cast<std::size_t>(std::clamp(step, 1, maxSteps))))]);
}

} // namespace bexa
