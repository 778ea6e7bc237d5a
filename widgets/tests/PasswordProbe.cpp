// password_probe <program folder> store|clear|verify [password]
//   Exit code 0 when the operation succeeded or the password verified, 1 when it did not.
// password_probe <program folder> gate accept|refuse [password]
//   Opens a main window that accepts or refuses its close and whose gate is answered with
//   the password (or closed without one); prints "passed" or "refused", and "close asked"
//   when the window is asked to close. Exit code 0 after a pass, the gate's after a
//   refusal, 3 when nothing ended the program.
#include "platform/core/ProgramFolder.h"
#include "platform/gui/MessageBoxPort.h"
#include "widgets/PasswordGate.h"
#include "widgets/PasswordLock.h"
#include "widgets/TPasswordForm.h"

#include "tests/Patience.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <cstdio>

namespace {

// A main window that may refuse its close, as one with unsaved changes does.
class ProbeWindow : public QWidget {
public:
    explicit ProbeWindow(bool refuseClose)
        : m_refuseClose(refuseClose)
    {
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        std::puts("close asked");
        event->setAccepted(!m_refuseClose);
    }

private:
    bool m_refuseClose;
};

int runGate(QApplication& application, bool refuseClose, const QString& password)
{
    ProbeWindow window(refuseClose);
    window.show();
    bexa::MessageBoxPort::setResponderForTesting([](const bexa::MessageBoxPort::Message& message) {
        std::printf("message %s\n", message.text.toUtf8().constData());
        return QMessageBox::Ok;
    });
    bexa::PasswordGate gate;
    QTimer::singleShot(0, &application, [&] {
        QTimer::singleShot(0, &application, [&password] {
            auto* form = qobject_cast<bexa::TPasswordForm*>(QApplication::activeModalWidget());
            if (!form)
                return;
            if (password.isEmpty()) {
                form->close();
                return;
            }
            form->Edit1->setText(password);
            form->BitBtn1->click();
        });
        const bool passed = gate.Run(&window);
        std::puts(passed ? "passed" : "refused");
        if (passed)
            QCoreApplication::exit(0);
    });
    // Ending the program is the gate's job; this only keeps a broken run from hanging.
    QTimer::singleShot(bexa::test::patienceMs, &application, [] { QCoreApplication::exit(3); });
    return application.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 3)
        return 2;
    bexa::ProgramFolder::setForTesting(argv[1]);
    bexa::PasswordLock lock;
    const QString command = QString::fromUtf8(argv[2]);
    if (command == QLatin1String("gate") && argc > 3) {
        const bool refuseClose = QString::fromUtf8(argv[3]) == QLatin1String("refuse");
        return runGate(application, refuseClose, argc > 4 ? QString::fromUtf8(argv[4]) : QString());
    }
    const QString password = argc > 3 ? QString::fromUtf8(argv[3]) : QString();
    if (command == QLatin1String("store"))
        lock.Store(password);
    else if (command == QLatin1String("clear"))
        lock.Clear();
    else if (command == QLatin1String("verify"))
        return lock.Verify(password) ? 0 : 1;
    else
        return 2;
    return 0;
}
