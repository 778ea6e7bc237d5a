/*
 * Shows the start-up picture with a status line for a set number of seconds, then closes itself.
 * Showing the window starts a clock and a timer; each tick turns the elapsed time into a whole
 * second and asks m_check for that second's text. A click or a key closes it earlier, with the
 * same accepted result.
 */
#include "toolbar/TForm_Splash.h"

#include "platform/gui/AnsiText.h"
#include "platform/gui/ScreenCentre.h"
#include "toolbar/SuiteLauncher.h"
#include "toolbar/TJDJVerInfo.h"

#include <QFrame>
#include <QImageReader>
#include <QLabel>

namespace bexa {
namespace {

std::string versionDigits()
{
    TJDJVerInfo info;
    info.SetFilename(TJDJVerInfo::RunningProgram());
    return info.Major() + "." + info.Minor() + "." + info.Release() + "." + info.Build();
}

// The size is set before reading, so the image is scaled to fill the rectangle exactly, whatever
// its own proportions. The parent owns the label.
QLabel* picture(QWidget* parent, const QString& resource, const QRect& where)
{
    QImageReader reader(resource);
    reader.setScaledSize(where.size());
    auto* label = new QLabel(parent);
    label->setGeometry(where);
    label->setPixmap(QPixmap::fromImage(reader.read()));
    return label;
}

} // namespace

TForm_Splash::TForm_Splash(int seconds, QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_seconds(seconds)
    , m_check(versionDigits(), &SuiteLauncher::isInstalled)
{
    setFixedSize(529, 316);
    setStyleSheet(QStringLiteral("TForm_Splash { background: black; }"));
    auto* panel = new QFrame(this);
    panel->setGeometry(0, 0, 529, 316);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setStyleSheet(QStringLiteral("QFrame { background: white; }"));
    picture(panel, QStringLiteral(":/toolbar/pictures/splash.jpg"), QRect(1, 1, 527, 314));
    picture(panel, QStringLiteral(":/toolbar/pictures/banner.jpg"), QRect(36, 249, 459, 46));

    QFont small(QStringLiteral("Arial"));
    small.setPointSize(8);
    Label1 = new QLabel(QStringLiteral("Loading BexaWiz 98..."), panel);
    Label1->setGeometry(12, 301, 240, 14);
    Label1->setFont(small);
    Label1->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    fixedLabel = new QLabel(QStringLiteral("Invoicing for small businesses"), panel);
    fixedLabel->setGeometry(257, 301, 260, 14);
    fixedLabel->setFont(small);
    fixedLabel->setStyleSheet(QStringLiteral("color: maroon; background: transparent;"));

    // Ticks come ten times a second, so a new step appears soon after its second begins.
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &TForm_Splash::tick);
}

void TForm_Splash::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ScreenCentre::place(*this);
    // The clock starts before the first step, and again at each show, so the count begins at zero.
    m_elapsed.start();
    ShowStep(0);
    m_timer.start();
}

void TForm_Splash::ShowStep(int second)
{
    // A second without a text of its own leaves the previous one standing.
    if (const std::optional<std::string> text = m_check.statusAt(second))
        Label1->setText(AnsiText::toQString(*text));
}

void TForm_Splash::tick()
{
    // The division drops the fraction: 1999 ms is still second 1. With 12 seconds, second 11 is
    // the last that can be shown, and the window closes at 12000 ms or just after.
    const int second = static_cast<int>(m_elapsed.elapsed() / 1000);
    if (second >= m_seconds) {
        m_timer.stop();
        accept();
        return;
    }
    ShowStep(second);
}

void TForm_Splash::mousePressEvent(QMouseEvent*)
{
    accept();
}

void TForm_Splash::keyPressEvent(QKeyEvent*)
{
    accept();
}

} // namespace bexa
