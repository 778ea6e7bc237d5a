// password_probe <program folder> store|clear|verify [password]
// Exit code 0 when the operation succeeded or the password verified, 1 when it did not.
#include "invoice/PasswordLock.h"
#include "platform/core/ProgramFolder.h"

#include <QCoreApplication>
#include <QString>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 3)
        return 2;
    bexa::ProgramFolder::setForTesting(argv[1]);
    bexa::PasswordLock lock;
    const QString command = QString::fromUtf8(argv[2]);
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
