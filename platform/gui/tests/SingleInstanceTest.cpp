#include "platform/gui/SingleInstance.h"
#include "tests/Patience.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QUuid>

#include <gtest/gtest.h>

namespace bexa {
namespace {

QString uniqueName()
{
    return QStringLiteral("bexa-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Waits for one line of the process's output.
QString readLine(QProcess& process)
{
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(test::patienceMs))
            return {};
    }
    return QString::fromUtf8(process.readLine()).trimmed();
}

TEST(SingleInstance, SecondStartBringsTheFirstToTheFrontAndEnds)
{
    const QString name = uniqueName();
    QProcess first;
    first.start(QStringLiteral(BEXA_SINGLE_INSTANCE_PROBE), {name});
    ASSERT_EQ(readLine(first), QStringLiteral("first"));

    QProcess second;
    second.start(QStringLiteral(BEXA_SINGLE_INSTANCE_PROBE), {name});
    ASSERT_TRUE(second.waitForFinished(test::patienceMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(second.readAllStandardOutput()).trimmed(), QStringLiteral("second"));

    EXPECT_EQ(readLine(first), QStringLiteral("activated"));
    ASSERT_TRUE(first.waitForFinished(test::patienceMs));
    EXPECT_EQ(first.exitCode(), 0);
}

TEST(SingleInstance, NextStartAfterTheFirstEndedIsFirstAgain)
{
    const QString name = uniqueName();
    {
        SingleInstance instance(name);
        ASSERT_TRUE(instance.claim());
    }
    SingleInstance again(name);
    EXPECT_TRUE(again.claim());
}

TEST(SingleInstance, LockOfARunningInstanceNeverGoesStale)
{
    const QString name = uniqueName();
    SingleInstance first(name);
    ASSERT_TRUE(first.claim());
    QSignalSpy requests(&first, &SingleInstance::activationRequested);

    QFile lock(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/') + name
               + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    lock.close();

    SingleInstance second(name);
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(requests.wait(test::patienceMs));
}

TEST(SingleInstance, OtherProgramsDoNotShareTheLock)
{
    SingleInstance wizard(uniqueName());
    SingleInstance mailer(uniqueName());
    EXPECT_TRUE(wizard.claim());
    EXPECT_TRUE(mailer.claim());
}

} // namespace
} // namespace bexa
