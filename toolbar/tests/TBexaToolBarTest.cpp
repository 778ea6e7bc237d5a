#include "platform/gui/Launcher.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/tests/LaunchRecord.h"
#include "toolbar/TBexaToolBar.h"
#include "toolbar/tests/ToolbarTestFolder.h"
#include "widgets/TTransparentButton.h"

#include <QTest>

#include <gtest/gtest.h>

namespace bexa {
namespace {

using testsupport::LaunchRecord;
using testsupport::MessageRecorder;

class ToolbarTest : public testsupport::ToolbarTestFolder {
protected:
    void finishSetup() { settings().writeString("Company", "Modified", "1"); }

    // A program of the suite that records how it was started.
    void install(std::string_view file)
    {
        std::filesystem::copy_file(LaunchRecord::recorder().toStdString(), folder() / file);
    }
};

TEST_F(ToolbarTest, StayOnTopFollowsTheStoredStateAndWritesItBack)
{
    const struct {
        const char* stored;
        bool onTop;
        const char* written;
    } cases[] = {{nullptr, true, "1"}, {"1", true, "1"}, {"0", false, "0"}};
    for (const auto& c : cases) {
        if (c.stored)
            settings().writeString("ToolBar", "fsToolWindow", c.stored);
        else
            settings().deleteKey("ToolBar", "fsToolWindow");
        TBexaToolBar toolbar(0);
        EXPECT_EQ(toolbar.StaysOnTop(), c.onTop);
        EXPECT_EQ(settings().readString("ToolBar", "fsToolWindow", ""), c.written);
        EXPECT_EQ(toolbar.tbtnStayOnTop->toolTip(),
                  c.onTop ? QStringLiteral("Toolbar not on top") : QStringLiteral("Toolbar always on top"));
        toolbar.tbtnStayOnTop->Click();
        EXPECT_EQ(toolbar.StaysOnTop(), !c.onTop);
    }
}

TEST_F(ToolbarTest, LaunchButtonsStartTheirProgramInTheProgramFolder)
{
    finishSetup();
    MessageRecorder messages;
    TBexaToolBar toolbar(0);
    const struct {
        TTransparentButton* button;
        const char* file;
    } cases[] = {{toolbar.tBtnBexaWiz, "bexawiz"},
                 {toolbar.tbtnBexaData, "bexadata"},
                 {toolbar.tbtnBexaView, "bexaview"},
                 {toolbar.tbtnBexaMail, "bexamail"}};
    for (const auto& c : cases) {
        install(c.file);
        LaunchRecord record;
        c.button->Click();
        EXPECT_EQ(record.lines(), QStringList{QStringLiteral("cwd=") + QString::fromStdString(folder().string())})
            << c.file;
    }
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ToolbarTest, MissingProgramSaysSoAndRestoresTheToolbar)
{
    finishSetup();
    settings().writeString("ToolBar", "fsToolWindow", "0");
    MessageRecorder messages(QMessageBox::Yes);
    TBexaToolBar toolbar(0);
    toolbar.show();
    toolbar.tbtnBexaMail->Click();
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(messages.texts()[0], MessageBoxPort::displayText(TBexaToolBar::minimizeQuestion));
    EXPECT_EQ(messages.texts()[1], QStringLiteral("BexaMailer 98 not installed."));
    EXPECT_FALSE(toolbar.isMinimized());
    toolbar.tbtnSponsorSite->Click();
    EXPECT_EQ(messages.texts().back(), QStringLiteral("Recommended Small Business Sites not installed."));
}

TEST_F(ToolbarTest, StayingOnTopAsksNoMinimizeQuestion)
{
    finishSetup();
    MessageRecorder messages;
    TBexaToolBar toolbar(0);
    toolbar.tbtnBexaView->Click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("BexaViewer 98 not installed.")});
}

TEST_F(ToolbarTest, VersionTextDescribesTheRunningProgramWithoutTheWizard)
{
    finishSetup();
    MessageRecorder messages;
    TBexaToolBar toolbar(0);
    toolbar.show();
    QTest::qWait(20);
    const QStringList lines = toolbar.VersionText().split(QStringLiteral("\n\r"));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Filename: ")));
    EXPECT_EQ(lines[1], QStringLiteral("Installed To: ") + QString::fromStdString((folder() / "").string()).toLower());
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("Version: ")));
    toolbar.tbtnVersionInfoClick();
    EXPECT_EQ(messages.texts().value(0), MessageBoxPort::displayText(toolbar.VersionText()));
    saveScreenshot(toolbar, "toolbar-window");
}

} // namespace
} // namespace bexa
