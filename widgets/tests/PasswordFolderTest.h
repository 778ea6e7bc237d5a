#pragma once

#include "platform/gui/tests/ProgramFolderTest.h"
#include "tests/Patience.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace bexa::testsupport {

// A scratch program folder whose start-up password is also checked from a separate
// process. Needs BEXA_PASSWORD_PROBE, the path of the password probe program.
class PasswordFolderTest : public ProgramFolderTest {
protected:
    // Runs the password probe program on this program folder; its exit code, or -1.
    int probe(const QStringList& arguments, QString* output = nullptr) const
    {
        QProcess process;
        process.start(QStringLiteral(BEXA_PASSWORD_PROBE),
                      QStringList{QString::fromStdString(folder().string())} + arguments);
        if (!process.waitForFinished(bexa::test::patienceMs))
            return -1;
        if (output)
            *output = QString::fromUtf8(process.readAllStandardOutput());
        return process.exitCode();
    }
};

} // namespace bexa::testsupport
