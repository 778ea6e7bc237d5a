// A program that keeps one instance: prints "first" and waits to be asked to come to
// the front ("activated"), or prints "second" when another instance runs, after any
// message it showed ("message: " and its text).
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/SingleInstance.h"
#include "tests/Patience.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    bexa::MessageBoxPort::setResponderForTesting([](const bexa::MessageBoxPort::Message& message) {
        std::printf("message: %s\n", message.text.toUtf8().constData());
        return QMessageBox::Ok;
    });
    bexa::SingleInstance instance(QString::fromLocal8Bit(argv[1]), QStringLiteral("Probe"));
    if (!instance.claim()) {
        std::puts("second");
        return 0;
    }
    QWidget window;
    window.showMinimized();
    instance.setWindow(&window);
    QObject::connect(&instance, &bexa::SingleInstance::activationRequested, &application, [&] {
        std::puts(window.isMinimized() ? "activated minimized" : "activated");
        std::fflush(stdout);
        application.quit();
    });
    std::puts("first");
    std::fflush(stdout);
    // Only keeps a broken run from hanging.
    QTimer::singleShot(bexa::test::patienceMs, &application, [] { QCoreApplication::exit(1); });
    return application.exec();
}
