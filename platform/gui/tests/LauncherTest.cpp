#include "platform/gui/Launcher.h"

#include "platform/gui/tests/LaunchRecord.h"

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
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], QStringLiteral("cwd=") + QDir(folder.path()).canonicalPath());
}

TEST(Launcher, OpensAnAddressAsOneArgumentWithoutAShell)
{
    testsupport::LaunchRecord record;
    Launcher::setOpenerForTesting(testsupport::LaunchRecord::recorder());
    const QString address = QStringLiteral("mailto:sales?Subject=Order $(touch x); rm -rf ~ `id` | cat");
    const bool started = Launcher::open(address);
    Launcher::setOpenerForTesting({});
    ASSERT_TRUE(started);
    const QStringList lines = record.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], QStringLiteral("arg=") + address);
}

TEST(Launcher, MissingProgramOrEmptyTargetFails)
{
    EXPECT_FALSE(Launcher::startProgram("/nonexistent/bexawiz", "/"));
    EXPECT_FALSE(Launcher::open(QString()));
}

} // namespace
} // namespace bexa
