// stay_on_top_probe toolbar X Y
//   Shows a small window that stays on top, as the suite's toolbar does, with its frame at
//   (X, Y); prints "ready" once the window manager framed it and runs until stdin closes.
// stay_on_top_probe window
//   Opens a window of the invoice preview's size centred on the screen, as the programs
//   open theirs; prints "frame X Y W H" once framed and ends.
// stay_on_top_probe message
//   As window, then opens a message box of that window; prints the window's frame and then
//   the message box's, "frame X Y W H" each, once the box is framed, and ends.
#include "platform/gui/GuardedApplication.h"
#include "platform/gui/ScreenCentre.h"

#include "tests/Patience.h"

#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdio>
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
    const bool message = argc > 1 && std::strcmp(argv[1], "message") == 0;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Probe Message"), QStringLiteral("A message."),
                    QMessageBox::Ok, &window);
    const auto framed = [](const QWidget& shown) {
        return shown.isVisible() && shown.geometry().topLeft() != shown.frameGeometry().topLeft();
    };
    const auto printFrame = [](const QWidget& shown) {
        const QRect frame = shown.frameGeometry();
        std::printf("frame %d %d %d %d\n", frame.x(), frame.y(), frame.width(), frame.height());
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &application, [&] {
        if (!framed(window))
            return;
        if (toolbar) {
            poll.stop();
            std::printf("ready\n");
        } else if (!message) {
            poll.stop();
            printFrame(window);
            application.quit();
        } else if (!box.isVisible()) {
            box.show();
        } else if (framed(box)) {
            poll.stop();
            printFrame(window);
            printFrame(box);
            application.quit();
        }
        std::fflush(stdout);
    });
    poll.start(20);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    input.setEnabled(toolbar);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            application.quit();
    });
    QTimer::singleShot(bexa::test::patienceMs, &application, [] { QCoreApplication::exit(3); });
    return application.exec();
}
