// stay_on_top_probe toolbar X Y
//   Shows a small window that stays on top, as the suite's toolbar does, at (X, Y).
// stay_on_top_probe window
//   Opens a window of the invoice preview's size centred on the screen, as the programs
//   open theirs.
// stay_on_top_probe message
//   As window; a line on stdin then opens a message box of that window.
// Each runs until stdin closes. The caller reads the frames from the X server: Qt learns
// a frame only from the events the window manager happens to send, and may never learn it.
#include "platform/gui/GuardedApplication.h"
#include "platform/gui/ScreenCentre.h"

#include "tests/Patience.h"

#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    bexa::GuardedApplication application(argc, argv);
    const bool toolbar = argc > 3 && std::strcmp(argv[1], "toolbar") == 0;
    QWidget window;
    if (toolbar) {
        window.setWindowTitle(QStringLiteral("Probe Toolbar"));
        window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowCloseButtonHint | Qt::Tool | Qt::WindowStaysOnTopHint);
        window.setFixedSize(433, 37);
        window.move(std::atoi(argv[2]), std::atoi(argv[3]));
    } else {
        window.setWindowTitle(QStringLiteral("Probe Preview"));
        window.resize(645, 607);
        bexa::ScreenCentre::place(window);
    }
    window.show();
    QMessageBox box(QMessageBox::Information, QStringLiteral("Probe Message"), QStringLiteral("A message."),
                    QMessageBox::Ok, &window);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            application.quit();
        else
            box.show();
    });
    QTimer::singleShot(bexa::test::patienceMs, &application, [] { QCoreApplication::exit(3); });
    return application.exec();
}
