/*
 * Runs HelpOpener against a small book of HTML pages written into a temporary folder. Opened pages
 * go to the recording stub instead of a browser, and messages go to a recorder, so each test can
 * compare what was launched or said. The tests cover the mapping from topic numbers to files, the
 * message when a page is missing, and the keywords and word search drawn from the pages.
 */
#include "platform/gui/HelpOpener.h"

#include "platform/gui/Launcher.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/tests/LaunchRecord.h"
#include "platform/gui/tests/MessageRecorder.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace bexa {
namespace {

// Gives each test its own book with a contents page and topic 46; other topics are missing unless
// the test writes them.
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
        // The opener is shared by the whole process, so it is reset for the tests that follow.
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
    // Topic 0 stands for the contents page.
    EXPECT_EQ(help.pageFor(0), book() / "index.html");
    EXPECT_EQ(help.pageFor(4), std::nullopt);
    EXPECT_EQ(help.pageFor(-1), std::nullopt);
}

TEST_F(HelpOpenerTest, OpensTheTopicPageInTheBrowser)
{
    // Must exist before the page is opened: it sets the environment variable from which the stub
    // learns where to write.
    testsupport::LaunchRecord record;
    HelpOpener(book()).showTopic(46);
    const QStringList lines = record.lines();
    // One line for the working folder and one for the single argument; mid(4) below cuts off
    // "arg=".
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(QUrl(lines[1].mid(4)).toLocalFile(), m_book.filePath(QStringLiteral("46.html")));
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(HelpOpenerTest, SaysHelpIsNotAvailableWithoutAPage)
{
    HelpOpener(book()).showTopic(4);
    // The book's folder itself does not exist here, so even the contents page cannot be found.
    HelpOpener(book() / "missing").showContents();
    EXPECT_EQ(m_messages.texts(), QStringList({HelpOpener::notAvailableText, HelpOpener::notAvailableText}));
}

TEST_F(HelpOpenerTest, KeywordsAreThePagesHeadingsAndAWordFindsItsPage)
{
    const auto writePage = [&](const char* name, const char* html) {
        QFile file(m_book.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
    };
    // The second heading holds a line break and a nested tag, which must shrink to the plain
    // keyword "Recurring invoices".
    writePage("80.html", "<h1>Mailer</h1><p>Sends invoices.</p><h2 id=\"recurring\">Recurring\n<b>invoices</b></h2>"
                         "<p>Billed &amp; transferred each period.</p>");
    // As text "80" sorts before "9", so finding Wizard first below proves that topics are ordered
    // by number.
    writePage("9.html", "<h1>Wizard</h1><p>Writes <i>invoices</i>.</p>");
    // Its name is no number, so neither its heading nor its words may turn up.
    writePage("notes.html", "<h1>Not a topic</h1><p>transferred</p>");
    const HelpOpener help(book());
    const std::vector<HelpOpener::Keyword> keywords = help.keywords();
    ASSERT_EQ(keywords.size(), 3u);
    EXPECT_EQ(keywords[0].text, QStringLiteral("Wizard"));
    EXPECT_EQ(keywords[0].topic, 9);
    EXPECT_EQ(keywords[2].text, QStringLiteral("Recurring invoices"));
    EXPECT_EQ(keywords[2].topic, 80);
    EXPECT_EQ(keywords[2].anchor, QStringLiteral("recurring"));
    // Both pages hold the word, and the lower topic number wins; case is ignored.
    EXPECT_EQ(help.topicHolding(QStringLiteral("INVOICES")), 9);
    // The page spells the ampersand as &amp;, so the search has to work on decoded text.
    EXPECT_EQ(help.topicHolding(QStringLiteral("billed & Transferred")), 80);
    EXPECT_EQ(help.topicHolding(QStringLiteral("nowhere")), std::nullopt);
    // A blank search finds nothing, although the pages contain spaces.
    EXPECT_EQ(help.topicHolding(QStringLiteral(" ")), std::nullopt);

    testsupport::LaunchRecord record;
    help.showTopic(80, nullptr, QStringLiteral("recurring"));
    const QStringList lines = record.lines();
    ASSERT_EQ(lines.size(), 2);
    const QUrl opened(lines[1].mid(4));
    EXPECT_EQ(opened.toLocalFile(), m_book.filePath(QStringLiteral("80.html")));
    EXPECT_EQ(opened.fragment(), QStringLiteral("recurring"));
}

} // namespace
} // namespace bexa
