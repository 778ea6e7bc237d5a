/*
 * Checks that a second start under the same name gives way to the first and brings it to the
 * front. Some tests start the probe program twice and follow the lines it prints; others claim
 * with two objects inside the test process. The lock file lies in the user's runtime folder and
 * carries the instance's name, which lets tests create or age it directly.
 */
#include "platform/gui/SingleInstance.h"
#include "tests/Patience.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>

namespace bexa {
namespace {

// A fresh name for each test keeps it apart from leftover locks and from tests running at the same
// time.
QString uniqueName()
{
    return QStringLiteral("bexa-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Waits for one line of the process's output.
QString readLine(QProcess& process)
{
    // Output without a line end keeps the loop going, and each wait gets the full patience again.
    // If nothing more comes, the result is an empty string, which fails the caller's comparison.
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
    // The probe prints this after it has claimed the name and connected its window, so the second
    // start cannot overtake it.
    ASSERT_EQ(readLine(first), QStringLiteral("first"));

    QProcess second;
    second.start(QStringLiteral(BEXA_SINGLE_INSTANCE_PROBE), {name});
    ASSERT_TRUE(second.waitForFinished(test::patienceMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // The whole output is compared, so a message shown by the second probe would fail the test
    // too.
    EXPECT_EQ(QString::fromUtf8(second.readAllStandardOutput()).trimmed(), QStringLiteral("second"));

    // The probe's window starts minimised, and it would print "activated minimized" if the window
    // were still so when the request is signalled.
    EXPECT_EQ(readLine(first), QStringLiteral("activated"));
    ASSERT_TRUE(first.waitForFinished(test::patienceMs));
    // The probe ends with 1 when its own time limit runs out, so 0 shows that the request ended
    // it.
    EXPECT_EQ(first.exitCode(), 0);
}

// A runtime folder far longer than a socket path may be; the lock and socket still work.
class LongRuntimeFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        const QString prefix = QStringLiteral("/long-runtime-");
        // Pads the path to 90 characters: with the base /run/user/1000 (14) and the prefix (14),
        // 62 letters are added. A base that is already long still gets one.
        folder = base + prefix + QString(std::max<qsizetype>(1, 90 - base.size() - prefix.size()), QLatin1Char('x'));
        ASSERT_GE(folder.size(), 90);
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                      | QFileDevice::ExeOwner));
        // Only the probes get this folder; the test process keeps its own environment.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    }
    void TearDown() override { QDir(folder).removeRecursively(); }

    void start(QProcess& probe, const QString& name) const
    {
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(BEXA_SINGLE_INSTANCE_PROBE), {name});
    }

    QString folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

TEST_F(LongRuntimeFolder, SecondStartBringsTheFirstToTheFront)
{
    const QString name = uniqueName();
    QProcess first;
    start(first, name);
    ASSERT_EQ(readLine(first), QStringLiteral("first"));
    QProcess second;
    start(second, name);
    ASSERT_TRUE(second.waitForFinished(test::patienceMs));
    EXPECT_EQ(QString::fromUtf8(second.readAllStandardOutput()).trimmed(), QStringLiteral("second"));
    EXPECT_EQ(readLine(first), QStringLiteral("activated"));
    ASSERT_TRUE(first.waitForFinished(test::patienceMs));
}

TEST_F(LongRuntimeFolder, AFirstInstanceThatDoesNotAnswerIsNamed)
{
    const QString name = uniqueName();
    // Holds the lock as a first instance that never listens would.
    QLockFile lock(folder + QLatin1Char('/') + name + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.tryLock(0));
    QProcess second;
    start(second, name);
    ASSERT_TRUE(second.waitForFinished(test::patienceMs));
    // The probe's responder prints the message while claim() is still running, so it comes before
    // "second".
    EXPECT_EQ(QString::fromUtf8(second.readAllStandardOutput()).trimmed(),
              QStringLiteral("message: Probe is already running but does not answer. Close it, or end it "
                             "if it no longer responds, and start Probe again.\nsecond"));
}

TEST(SingleInstance, TheSocketNameIsShortWhateverTheFolder)
{
    const QString name = SingleInstance(uniqueName()).socketName();
    // The name passed in has 46 characters, 10 of prefix and 36 of UUID, so the socket name cannot
    // simply contain it. Different names must still give different sockets.
    EXPECT_EQ(name.size(), 37) << name.toStdString();
    EXPECT_NE(name, SingleInstance(uniqueName()).socketName());
}

TEST(SingleInstance, NextStartAfterTheFirstEndedIsFirstAgain)
{
    const QString name = uniqueName();
    {
        // The end of this block destroys the first instance, which has to give up the lock.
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
    // Set up before the second claim, so that the request cannot be missed.
    QSignalSpy requests(&first, &SingleInstance::activationRequested);

    // QLockFile by default takes a lock file more than 30 seconds old for stale. Dated a day back,
    // the file would be taken over if that limit still applied.
    QFile lock(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/') + name
               + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    lock.close();

    SingleInstance second(name);
    EXPECT_FALSE(second.claim());
    // Both instances live in this thread, so the first sees the request only once events are
    // processed here.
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
