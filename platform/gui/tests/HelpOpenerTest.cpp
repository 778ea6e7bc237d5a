#include "platform/gui/HelpOpener.h"

#include "platform/gui/Launcher.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/tests/LaunchRecord.h"
#include "platform/gui/tests/MessageRecorder.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace bexa {
namespace {

class HelpOpenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* page : {"index.html", "46.html"}) {
            QFile file(m_book.filePath(QString::fromLatin1(page)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("<html></html>");
        }
        Launcher::setOpenerForTesting(testsupport::LaunchRecord::recorder());
    }
    void TearDown() override
    {
        Launcher::setOpenerForTesting({});
    }

    std::filesystem::path book() const { return m_book.path().toStdString(); }

    QTemporaryDir m_book;
    testsupport::MessageRecorder m_messages;
};

TEST_F(HelpOpenerTest, TopicsMapToTheirPages)
{
    const HelpOpener help(book());
    EXPECT_EQ(help.pageFor(46), book() / "46.html");
    EXPECT_EQ(help.pageFor(0), book() / "index.html");
    EXPECT_EQ(help.pageFor(4), std::nullopt);
    EXPECT_EQ(help.pageFor(-1), std::nullopt);
}

TEST_F(HelpOpenerTest, OpensTheTopicPageInTheBrowser)
{
    testsupport::LaunchRecord record;
    HelpOpener(book()).showTopic(46);
    const QStringList lines = record.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(QUrl(lines[1].mid(4)).toLocalFile(), m_book.filePath(QStringLiteral("46.html")));
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(HelpOpenerTest, SaysHelpIsNotAvailableWithoutAPage)
{
    HelpOpener(book()).showTopic(4);
    HelpOpener(book() / "missing").showContents();
    EXPECT_EQ(m_messages.texts(), QStringList({HelpOpener::notAvailableText, HelpOpener::notAvailableText}));
}

} // namespace
} // namespace bexa
