/*
 * Starts real processes through Launcher and checks what they received and how failures are
 * reported. The recording stub takes the place of the program or opener and writes down its
 * working folder and arguments, while plain system commands supply known exit statuses. The opener
 * set for a test is shared by the process, so each test that sets it clears it again.
 */
#include "platform/gui/Launcher.h"

#include "platform/gui/tests/LaunchRecord.h"

#include "tests/Patience.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

TEST(Launcher, StartsAProgramWithoutArgumentsInTheGivenFolder)
{
    testsupport::LaunchRecord record;
    QTemporaryDir folder;
    ASSERT_TRUE(Launcher::startProgram(testsupport::LaunchRecord::recorder().toStdString(),
                                       folder.path().toStdString()));
    const QStringList lines = record.lines();
    // A single line means the stub got a folder and no arguments.
    ASSERT_EQ(lines.size(), 1);
    // The stub reports its folder with symbolic links resolved, so the expected path is resolved
    // as well.
    EXPECT_EQ(lines[0], QStringLiteral("cwd=") + QDir(folder.path()).canonicalPath());
}

TEST(Launcher, OpensAnAddressAsOneArgumentWithoutAShell)
{
    testsupport::LaunchRecord record;
    Launcher::setOpenerForTesting(testsupport::LaunchRecord::recorder());
    // Spaces, a substitution, a pipe and a home sign: a shell would split or expand these, and the
    // recorded argument would differ.
    const QString address = QStringLiteral("mailto:sales?Subject=Order $(touch x); rm -rf ~ `id` | cat");
    const bool started = Launcher::open(address);
    // Cleared before the assertion, which would leave the test early on failure.
    Launcher::setOpenerForTesting({});
    ASSERT_TRUE(started);
    const QStringList lines = record.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], QStringLiteral("arg=") + address);
}

TEST(Launcher, BackgroundOpenCountsTheOpenersExitStatus)
{
    // In turn: an opener that exits with 0, one that exits with an error, one that cannot be
    // started, and an empty target that fails although the opener would succeed.
    const struct {
        QString opener;
        QString target;
        bool fails;
    } cases[] = {{QStringLiteral("/bin/true"), QStringLiteral("http://example.com"), false},
                 {QStringLiteral("/bin/false"), QStringLiteral("http://example.com"), true},
                 {QStringLiteral("/nonexistent/opener"), QStringLiteral("http://example.com"), true},
                 {QStringLiteral("/bin/true"), QString(), true}};
    for (const auto& [opener, target, fails] : cases) {
        Launcher::setOpenerForTesting(opener);
        QObject context;
        int failures = 0;
        Launcher::open(target, &context, [&failures] { ++failures; });
        // Waits for the expected failure however slow the machine; the fixed wait after it then
        // gives an unexpected or second report time to arrive.
        if (fails) {
            EXPECT_TRUE(QTest::qWaitFor([&failures] { return failures > 0; }, test::patienceMs))
                << opener.toStdString() << " " << target.toStdString();
        }
        // A failure would come from the event loop once the opener ended; none comes here.
        QTest::qWait(500);
        // The exact count also catches a failure reported twice.
        EXPECT_EQ(failures, fails ? 1 : 0) << opener.toStdString() << " " << target.toStdString();
    }
    Launcher::setOpenerForTesting({});
}

TEST(Launcher, MissingProgramOrEmptyTargetFails)
{
    EXPECT_FALSE(Launcher::startProgram("/nonexistent/bexawiz", "/"));
    EXPECT_FALSE(Launcher::open(QString()));
}

} // namespace
} // namespace bexa
