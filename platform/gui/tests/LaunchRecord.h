#pragma once

#include "tests/Patience.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace bexa::testsupport {

// Points the recording stub at a fresh file and reads back what it was started with.
class LaunchRecord {
public:
    LaunchRecord()
        : m_file(m_folder.filePath(QStringLiteral("launch.txt")))
    {
        qputenv("BEXA_LAUNCH_RECORD", m_file.toUtf8());
    }

    static QString recorder() { return QStringLiteral(BEXA_LAUNCH_RECORDER); }

    // The lines the stub wrote ("cwd=..." then "arg=..." each), waiting for it to run.
    QStringList lines() const
    {
        QFile file(m_file);
        if (!QTest::qWaitFor([&file] { return file.exists(); }, test::patienceMs))
            return {};
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_folder;
    QString m_file;
};

} // namespace bexa::testsupport
