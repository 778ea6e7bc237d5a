#include "platform/gui/Launcher.h"
#include "platform/gui/tests/LaunchRecord.h"
#include "toolbar/TDownloadForm.h"
#include "toolbar/tests/ToolbarTestFolder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPlainTextEdit>
#include <QPushButton>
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
    void SetUp() override
    {
        ToolbarTestFolder::SetUp();
        Launcher::setOpenerForTesting(LaunchRecord::recorder());
    }
    void TearDown() override
    {
        Launcher::setOpenerForTesting({});
        ToolbarTestFolder::TearDown();
    }
};

// Whatever urls.txt holds, every site can be chosen, "Connect" is offered only for a site
// with an address, and that address is what the browser gets.
TEST_F(SupportFormTest, PartnerSitesFollowWhateverTheListHolds)
{
    const std::string damaged("\x01\xff\x00\xfe", 4);
    const struct {
        const char* what;
        std::optional<std::string> bytes;
        std::vector<std::string> addresses;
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
    EXPECT_EQ(record.lines().value(1),
              QStringLiteral("arg=") + QString::fromStdString((folder() / "Docs" / "download.html").string()));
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
            EXPECT_GE(shown.width(), tabs->tabBar()->fontMetrics().horizontalAdvance(tabs->tabText(tab)))
                << tabs->tabText(tab).toStdString();
            EXPECT_LE(shown.right(), tabs->tabBar()->width()) << tabs->tabText(tab).toStdString();
        }
    }
    form.PageControl2->setCurrentIndex(2);
    QTest::qWait(10);
    EXPECT_GE(form.comboboxWindows->width(), form.comboboxWindows->minimumSizeHint().width());
    const QRect screen = form.screen()->availableGeometry();
    EXPECT_LT(std::abs(form.frameGeometry().center().x() - screen.center().x()), 20)
        << "centred, not in the corner";
}

TEST_F(SupportFormTest, NothingIsSentWithoutASupportAddressAndTheSettingIsNamed)
{
    std::ofstream(folder() / "bexawiz.ini") << "[Support]\r\nServer=127.0.0.1\r\nAddress=\r\n";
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

} // namespace
} // namespace bexa
