/*
 * Drives the support form through its radio groups and BitBtn1 and checks what comes out: the
 * address handed to the browser, the message box shown, or the outcome of a talk with a fake SMTP
 * server. Each test prepares urls.txt or bexawiz.ini first, because the site list is read while
 * the form is built. BitBtn1 acts on the choice in RadioGroup1, so that choice has to be made
 * before the click.
 */
#include "mail/tests/FakeSmtpServer.h"
#include "platform/gui/Launcher.h"
#include "platform/gui/tests/LaunchRecord.h"
#include "toolbar/TDownloadForm.h"
#include "widgets/MailLogin.h"
#include "toolbar/tests/ToolbarTestFolder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace bexa {
namespace {

using testsupport::LaunchRecord;
using testsupport::MessageRecorder;

class SupportFormTest : public testsupport::ToolbarTestFolder {
protected:
    // Sends an incident report through the support settings now in bexawiz.ini.
    static void sendIncidentReport()
    {
        // Each call builds its own form, so no field or choice of an earlier send carries over.
        // What does last between two calls is the process-wide MailPasswords::Session.
        TDownloadForm form;
        form.RadioGroup1->button(TDownloadForm::IncidentReport)->click();
        form.editUserName->setText("Jane Doe");
        form.editUserEmailAdd->setText("jane@example.test");
        form.Memo1->setPlainText("It jams.");
        form.BitBtn1->click();
    }
};

// Whatever urls.txt holds, every site can be chosen, "Connect" is offered only for a site
// with an address, and that address is what the browser gets.
TEST_F(SupportFormTest, PartnerSitesFollowWhateverTheListHolds)
{
    // The length is given because the text holds a zero byte. Without it the string would end
    // after two bytes.
    const std::string damaged("\x01\xff\x00\xfe", 4);
    const struct {
        const char* what;
        std::optional<std::string> bytes;
        // An empty line keeps its place as an empty address. In the gap case the third line
        // therefore still belongs to the site with id 2, and the site with id 1 has no address.
        std::vector<std::string> addresses;
        // False for the damaged list: BitBtn1 must still be enabled for its one entry, but the
        // test does not open it.
        bool opens;
    } cases[] = {
        {"missing", std::nullopt, {}, true},
        {"empty", "", {}, true},
        {"one line", "https://one.example/\r\n", {"https://one.example/"}, true},
        {"gap", "https://a.example/\r\n\r\nhttps://c.example/", {"https://a.example/", "", "https://c.example/"}, true},
        {"damaged", damaged, {damaged}, false},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(folder() / "urls.txt");
        if (c.bytes)
            std::ofstream(folder() / "urls.txt", std::ios::binary) << *c.bytes;
        MessageRecorder messages;
        TDownloadForm form;
        EXPECT_EQ(form.Addresses(), c.addresses) << c.what;
        EXPECT_TRUE(messages.messages.empty()) << c.what;
        form.RadioGroup1->button(TDownloadForm::VisitOtherSites)->click();
        for (QAbstractButton* site : form.RadioGroup2->buttons()) {
            // The button's id is the index into the list. A site past the end of the list counts
            // as one without an address, so with one line in the file only id 0 can be opened.
            const auto index = static_cast<std::size_t>(form.RadioGroup2->id(site));
            site->click();
            const bool hasAddress = index < c.addresses.size() && !c.addresses[index].empty();
            EXPECT_EQ(form.BitBtn1->isEnabled(), hasAddress) << c.what << " site " << index;
            if (!hasAddress || !c.opens)
                continue;
            LaunchRecord record;
            form.BitBtn1->click();
            EXPECT_EQ(record.lines().value(1), QStringLiteral("arg=") + QString::fromStdString(c.addresses[index]))
                << c.what;
        }
    }
}

TEST_F(SupportFormTest, AListThatCannotBeReadIsReportedAndNoSiteOffered)
{
    // A folder under the list's name exists but cannot be read as a file. Unlike a missing list,
    // which the table above expects to pass without a message, this has to be reported.
    std::filesystem::create_directory(folder() / "urls.txt");
    MessageRecorder messages;
    TDownloadForm form;
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(form.Addresses().empty());
    form.RadioGroup1->button(TDownloadForm::VisitOtherSites)->click();
    EXPECT_FALSE(form.BitBtn1->isEnabled());
}

TEST_F(SupportFormTest, CheckNewVersionOpensTheLocalDownloadPage)
{
    MessageRecorder messages;
    TDownloadForm form;
    form.RadioGroup1->button(TDownloadForm::CheckNewVersion)->click();
    LaunchRecord record;
    form.BitBtn1->click();
    const QString page = QString::fromStdString((folder() / "Docs" / "download.html").string());
    // The browser gets a file URL and not the bare path, so the expected text is built with QUrl
    // as well.
    EXPECT_EQ(record.lines().value(1), QStringLiteral("arg=") + QUrl::fromLocalFile(page).toString());
}

TEST_F(SupportFormTest, EveryTabAndFieldShowsWholeAwayFromTheToolbarsCorner)
{
    MessageRecorder messages;
    TDownloadForm form;
    form.show();
    QTest::qWait(20);
    for (QTabWidget* tabs : {form.PageControl1, form.PageControl2}) {
        for (int tab = 0; tab < tabs->count(); ++tab) {
            const QRect shown = tabs->tabBar()->tabRect(tab);
            // A tab narrower than its text would show the label cut off.
            EXPECT_GE(shown.width(), tabs->tabBar()->fontMetrics().horizontalAdvance(tabs->tabText(tab)))
                << tabs->tabText(tab).toStdString();
            // A right edge beyond the tab bar would mean a tab that can be reached only by
            // scrolling.
            EXPECT_LE(shown.right(), tabs->tabBar()->width()) << tabs->tabText(tab).toStdString();
        }
    }
    // The combo box is on a page that is not in front at first. Its size counts only after the
    // page is shown and the layout has run.
    form.PageControl2->setCurrentIndex(2);
    QTest::qWait(10);
    EXPECT_GE(form.comboboxWindows->width(), form.comboboxWindows->minimumSizeHint().width());
    const QRect screen = form.screen()->availableGeometry();
    // Less than 20 pixels off the screen's middle passes, which leaves room for the window frame
    // and rounding.
    EXPECT_LT(std::abs(form.frameGeometry().center().x() - screen.center().x()), 20)
        << "centred, not in the corner";
}

TEST_F(SupportFormTest, NothingIsSentWithoutASupportAddressAndTheSettingIsNamed)
{
    // The server is set and only Address is empty, so the missing address is the one thing that
    // can stop the send.
    std::ofstream(folder() / "bexawiz.ini") << "[Support]\r\nServer=127.0.0.1\r\nAddress=\r\n";
    // Both actions that send mail have to stop at this point. All the fields are filled in, so
    // that no other gap can be the one reported.
    for (const TDownloadForm::Action action : {TDownloadForm::IncidentReport, TDownloadForm::SendInfo}) {
        MessageRecorder messages;
        TDownloadForm form;
        form.RadioGroup1->button(action)->click();
        form.editUserName->setText("Jane Doe");
        form.editCompanyName->setText("Jane's Shop");
        form.editUserEmailAdd->setText("jane@example.test");
        form.Memo1->setPlainText("It jams.");
        form.BitBtn1->click();
        ASSERT_EQ(messages.texts().size(), 1) << action;
        const QString shown = messages.texts().front();
        EXPECT_TRUE(shown.contains("No support address is set")) << shown.toStdString();
        EXPECT_TRUE(shown.contains("[Support]")) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromStdString((folder() / "bexawiz.ini").string())))
            << shown.toStdString();
    }
}

// A refusal by the server is shown with the server's reason; only a server that cannot be
// reached is a matter of the Internet connection.
TEST_F(SupportFormTest, AServerRefusalShowsTheServersReason)
{
    const struct {
        // refused is the beginning of the command the server turns down, and reply is its answer.
        // nullptr stands for a case without a server.
        const char* name;
        const char* refused;
        const char* reply;
        // The reply follows the form's own words without its closing line break. When no server
        // answers there is no reason to quote, and failedText is shown.
        QString shown;
    } cases[] = {
        {"sender refused", "MAIL FROM:", "553 5.7.1 <jane@example.test>: Sender address rejected: not owned by user\r\n",
         "The server refused the message: 553 5.7.1 <jane@example.test>: Sender address rejected: not owned by user"},
        {"recipient refused", "RCPT TO:", "550 5.1.1 <support@bexawiz.test>: Recipient address rejected\r\n",
         "The server refused the message: 550 5.1.1 <support@bexawiz.test>: Recipient address rejected"},
        {"nothing listening", nullptr, nullptr, TDownloadForm::failedText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server has to live until the send is over, and the last case has none at all.
        std::optional<test::FakeSmtpServer> server;
        if (c.refused) {
            server.emplace("220 mail.example ESMTP\r\n", [&](const std::string& command) {
                // Commands before the refused one are accepted, so the talk gets exactly as far as
                // the case wants: for RCPT TO: the sender has already passed.
                return command.starts_with(c.refused) ? test::FakeSmtpServer::Action{c.reply}
                                                      : test::FakeSmtpServer::Accepting(command);
            });
        }
        // Without a server the port is one where nothing listens, so the connection itself fails.
        const std::uint16_t port = server ? server->port() : test::FakeSmtpServer::closedPort();
        std::ofstream(folder() / "bexawiz.ini", std::ios::trunc)
            << "[Support]\r\nServer=127.0.0.1\r\nPort=" << port
            << "\r\nSecurity=None\r\nAddress=support@bexawiz.test\r\n";
        MessageRecorder messages;
        sendIncidentReport();
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_EQ(messages.texts().front(), c.shown);
    }
}

// A password is kept only once the server accepted it: a send whose certificate check
// fails stores nothing and asks again next time.
TEST_F(SupportFormTest, ASendRefusedOnTheCertificateStoresNoPassword)
{
    std::vector<std::string> stored;
    // This store never finds a password, so the form has to ask for one, and it notes each attempt
    // to save one.
    MailPasswords::Session().SetSecretStoreForTesting(
        {[](const MailAccount&) { return std::optional<std::string>(); },
         [&](const MailAccount&, const std::string& password) {
             stored.push_back(password);
             return true;
         },
         [](const MailAccount&) {}});
    int asked = 0;
    // Answers the password question in place of a user and counts how often it is put.
    MailLogin::setAskerForTesting([&](const QString&) {
        ++asked;
        return std::optional<QString>(QStringLiteral("typed secret"));
    });
    for (int send = 1; send <= 2; ++send) {
        // A plain server where an encrypted one is expected: the handshake fails.
        test::FakeSmtpServer server("220 mail.example ESMTP\r\n", test::FakeSmtpServer::Accepting);
        std::ofstream(folder() / "bexawiz.ini", std::ios::trunc)
            << "[Support]\r\nServer=127.0.0.1\r\nPort=" << server.port()
            << "\r\nSecurity=TLS\r\nUser=help@bexawiz.test\r\nAddress=support@bexawiz.test\r\n";
        MessageRecorder messages;
        sendIncidentReport();
        ASSERT_EQ(messages.texts().size(), 1);
        // The server was reached, so the text that blames the Internet connection would be wrong
        // here.
        EXPECT_NE(messages.texts().front(), TDownloadForm::failedText);
        // The count is 1 after the first send and 2 after the second. A password kept for the
        // session would leave it at 1.
        EXPECT_EQ(asked, send) << "asked again: nothing was kept";
    }
    EXPECT_TRUE(stored.empty());
    // Both functions refer to local variables of this test but are held outside it, so they are
    // taken out before those variables go.
    MailLogin::setAskerForTesting({});
    MailPasswords::Session().SetSecretStoreForTesting({});
}

} // namespace
} // namespace bexa
