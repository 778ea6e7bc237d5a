// window_place_probe [stay-on-top]
//   Shows a small window placed by the window state store, changes its flags the way the
//   toolbar's stay-on-top does when asked, waits until the window manager framed it, prints
//   "frame X Y" and stores its place for the next run.
#include "platform/gui/WindowStateStore.h"

#include "tests/Patience.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(433, 37);
    window.move(0, 0);
    const bexa::WindowStateStore store(bexa::WindowStateStore::wizardApplication,
                                       QStringLiteral("PlaceProbeForm"));
    store.restore(window);
    if (argc > 1) {
        window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowCloseButtonHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    }
    window.show();
    // Framed once the inside sits below the frame's corner.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &application, [&] {
        if (window.geometry().topLeft() == window.frameGeometry().topLeft())
            return;
        std::printf("frame %d %d\n", window.frameGeometry().x(), window.frameGeometry().y());
        store.save(window);
        application.quit();
    });
    poll.start(20);
    QTimer::singleShot(bexa::test::patienceMs, &application, [] { QCoreApplication::exit(3); });
    return application.exec();
}
