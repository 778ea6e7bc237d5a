/*
 * Clicks the buttons of a TBexaToolBar in the fixture's program folder and checks what each click
 * leaves behind: the settings file, the message boxes caught by MessageRecorder and the program
 * starts caught by LaunchRecord. Windows the toolbar would run modally go to ModalWindows instead,
 * which answers them without a user. The recorders and the modal runner have to be in place before
 * the step whose effect they catch.
 */
#include "platform/gui/Launcher.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/tests/LaunchRecord.h"
#include "toolbar/TBexaToolBar.h"
#include "toolbar/TDownloadForm.h"
#include "toolbar/TForm_Splash.h"
#include "toolbar/TInitializeForm.h"
#include "toolbar/tests/ToolbarTestFolder.h"
#include "widgets/TTransparentButton.h"
#include "platform/gui/tests/SlotFailureCheck.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace bexa {
namespace {

using testsupport::LaunchRecord;
using testsupport::MessageRecorder;

class ToolbarTest : public testsupport::ToolbarTestFolder {
protected:

    // With Modified at 1 the setup no longer comes at the start or before a launch.
    void finishSetup() { settings().writeString("Company", "Modified", "1"); }

    // A program of the suite that records how it was started.
    void install(std::string_view file)
    {
        // The copy bears the name the toolbar looks for, but running it writes the lines
        // LaunchRecord reads. copy_file throws when the target exists, so a test can install each
        // name only once.
        std::filesystem::copy_file(LaunchRecord::recorder().toStdString(), folder() / file);
    }

    // Stands in for the modal loop: names each window shown and, for the first-time setup,
    // either leaves it with "Not Now" or fills in the company and walks on to Finish.
    struct ModalWindows {
        enum class Setup { NotNow, Finish };
        Setup setup = Setup::NotNow;
        QStringList shown;

        // The returned function holds a pointer to this object, so the ModalWindows has to outlive
        // the toolbar's use of it. The tests declare it before the toolbar for that reason.
        TBexaToolBar::ModalRunner runner()
        {
            return [this](QDialog& dialog) {
                if (auto* form = qobject_cast<TInitializeForm*>(&dialog)) {
                    shown << QStringLiteral("setup");
                    form->show();
                    if (setup == Setup::NotNow) {
                        form->BitBtn2->click();
                    } else {
                        form->editCompanyName->setText(QStringLiteral("Acme Tools"));
                        // Next is disabled on the page where Finish becomes available, which ends
                        // the walk without a page count here.
                        while (form->btnNext->isEnabled())
                            form->btnNext->click();
                        form->bbtnFinish->click();
                    }
                } else if (qobject_cast<TForm_Splash*>(&dialog)) {
                    shown << QStringLiteral("splash");
                    dialog.accept();
                } else if (qobject_cast<TDownloadForm*>(&dialog)) {
                    shown << QStringLiteral("support");
                    dialog.reject();
                }
                // The branches above have already closed the window, so its result is final. A
                // dialog of another type is neither named nor closed.
                return dialog.result();
            };
        }
    };

    // The start windows come after the constructor, through the runner set in between. The 20 ms
    // of event loop let them run before the test looks at the result.
    static void showAndSettle(TBexaToolBar& toolbar)
    {
        toolbar.show();
        QTest::qWait(20);
    }
};

TEST_F(ToolbarTest, FirstStartRunsTheSetupAfterTheSplash)
{
    // No settings file at all, a file without the mark, and one whose setup was left.
    const struct {
        const char* what;
        // nullptr leaves the folder without a settings file, an empty string writes a Company
        // section without Modified, and other text is stored as Modified itself.
        const char* modified;
    } cases[] = {{"empty folder", nullptr}, {"no mark", ""}, {"not finished", "0"}};
    for (const auto& c : cases) {
        // Finish in the round before stored Modified as 1, which would keep the setup away in this
        // one.
        std::filesystem::remove(settingsFile());
        if (c.modified && *c.modified)
            settings().writeString("Company", "Modified", c.modified);
        else if (c.modified)
            settings().writeString("Company", "Value", "Someone");
        MessageRecorder messages(QMessageBox::Ok);
        ModalWindows windows;
        windows.setup = ModalWindows::Setup::Finish;
        // With 1 the splash comes before the setup. With 0, as in
        // SetupLeftForLaterComesBackBeforeEveryLaunchOnly, the setup comes alone.
        TBexaToolBar toolbar(1);
        toolbar.setModalRunnerForTesting(windows.runner());
        showAndSettle(toolbar);
        EXPECT_EQ(windows.shown, (QStringList{QStringLiteral("splash"), QStringLiteral("setup")})) << c.what;
        EXPECT_EQ(settings().readString("Company", "Modified", ""), "1") << c.what;
        EXPECT_EQ(settings().readString("Company", "Value", ""), "Acme Tools") << c.what;
        // Once finished, a launch goes straight to the program.
        toolbar.tbtnBexaView->Click();
        EXPECT_EQ(windows.shown.size(), 2) << c.what;
    }
}

TEST_F(ToolbarTest, ASetUpSuiteStartsWithoutTheSetup)
{
    finishSetup();
    MessageRecorder messages;
    ModalWindows windows;
    TBexaToolBar toolbar(1);
    toolbar.setModalRunnerForTesting(windows.runner());
    showAndSettle(toolbar);
    install("bexawiz");
    LaunchRecord record;
    toolbar.tBtnBexaWiz->Click();
    EXPECT_EQ(windows.shown, QStringList{QStringLiteral("splash")});
    // A program started without arguments records one line, its working directory. An argument
    // would add a second.
    EXPECT_EQ(record.lines().size(), 1);
}

TEST_F(ToolbarTest, SetupLeftForLaterComesBackBeforeEveryLaunchOnly)
{
    MessageRecorder messages(QMessageBox::Ok);
    ModalWindows windows;
    TBexaToolBar toolbar(0);
    toolbar.setModalRunnerForTesting(windows.runner());
    showAndSettle(toolbar);
    ASSERT_EQ(windows.shown, QStringList{QStringLiteral("setup")});
    // Not Now leaves the mark out of the file altogether, so the next launch finds the setup still
    // undone.
    EXPECT_FALSE(settings().valueExists("Company", "Modified"));

    // Help, documents, web page, version and support open without it.
    for (TTransparentButton* button : {toolbar.tbtnBexaHelp, toolbar.tbtnBexaDocs, toolbar.tbtnBexaWeb,
                                       toolbar.tbtnVersionInfo, toolbar.tbtnDownload}) {
        LaunchRecord opened;
        button->Click();
    }
    // Support is the one button here whose window runs through the modal runner, so it adds an
    // entry of its own. A second setup entry would mean that one of these buttons had asked for
    // it.
    EXPECT_EQ(windows.shown, (QStringList{QStringLiteral("setup"), QStringLiteral("support")}));

    // Each launch asks again, and the program starts whatever the user did there.
    install("bexadata");
    LaunchRecord record;
    toolbar.tbtnBexaData->Click();
    EXPECT_EQ(record.lines().size(), 1);
    toolbar.tbtnSponsorSite->Click();
    // One setup at the start, one before the data editor and one before the sponsor sites. The
    // last counts although nothing is installed there, so the setup does not depend on the program
    // being found.
    EXPECT_EQ(windows.shown.count(QStringLiteral("setup")), 3);
    EXPECT_EQ(messages.texts().back(), QStringLiteral("Recommended Small Business Sites not installed."));
}

TEST_F(ToolbarTest, StayOnTopFollowsTheStoredStateAndWritesItBack)
{
    // Without a stored state the toolbar starts on top. The constructor writes the state back, so
    // the file is checked before the click changes anything.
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
        // The tool tip names what a click will do, which is the opposite of the present state.
        EXPECT_EQ(toolbar.tbtnStayOnTop->toolTip(),
                  c.onTop ? QStringLiteral("Toolbar not on top") : QStringLiteral("Toolbar always on top"));
        toolbar.tbtnStayOnTop->Click();
        EXPECT_EQ(toolbar.StaysOnTop(), !c.onTop);
    }
}

TEST_F(ToolbarTest, LaunchButtonsStartTheirProgramInTheProgramFolder)
{
    // No modal runner is set in this test, so the mark is what keeps the setup from opening as a
    // real modal window.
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
        // A new record for each button, so the list compared below holds the lines of this launch
        // alone.
        LaunchRecord record;
        c.button->Click();
        EXPECT_EQ(record.lines(), QStringList{QStringLiteral("cwd=") + QString::fromStdString(folder().string())})
            << c.file;
    }
    // Without a stored fsToolWindow the toolbar is on top, and then the minimize question is not
    // asked either.
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ToolbarTest, MissingProgramSaysSoAndRestoresTheToolbar)
{
    finishSetup();
    // A toolbar that is not on top asks before a launch whether to minimize. The recorder's Yes
    // makes this the case where a missing program could leave the toolbar minimized.
    settings().writeString("ToolBar", "fsToolWindow", "0");
    MessageRecorder messages(QMessageBox::Yes);
    TBexaToolBar toolbar(0);
    toolbar.show();
    toolbar.tbtnBexaMail->Click();
    // The question comes first and the missing program is reported after it, so the toolbar has to
    // undo the answer.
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

TEST_F(ToolbarTest, HelpDocumentsAndWebPageAreTheSuitesOwnLocalPages)
{
    for (const char* page : {"Help/index.html", "Docs/readme.html", "Docs/bexawiz.html"}) {
        std::filesystem::create_directories((folder() / page).parent_path());
        std::ofstream(folder() / page) << "<html></html>";
    }
    finishSetup();
    MessageRecorder messages;
    TBexaToolBar toolbar(0);
    const struct {
        TTransparentButton* button;
        const char* page;
    } cases[] = {{toolbar.tbtnBexaHelp, "Help/index.html"},
                 {toolbar.tbtnBexaDocs, "Docs/readme.html"},
                 {toolbar.tbtnBexaWeb, "Docs/bexawiz.html"}};
    for (const auto& c : cases) {
        LaunchRecord record;
        c.button->Click();
        const QStringList lines = record.lines();
        // The first line is the working directory and the second the page. Only the end of the
        // argument is compared, so a file URL passes as well as a bare path.
        ASSERT_EQ(lines.size(), 2) << c.page;
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("arg=")));
        EXPECT_TRUE(lines[1].endsWith(QString::fromStdString((folder() / c.page).string()))) << lines[1].toStdString();
    }
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ToolbarTest, VersionTextDescribesTheRunningProgramWithoutTheWizard)
{
    finishSetup();
    MessageRecorder messages;
    TBexaToolBar toolbar(0);
    toolbar.show();
    QTest::qWait(20);
    // The separator is \n\r in that order. Splitting on it gives six parts, with the file name at
    // index 0 and the version at index 5.
    const QStringList lines = toolbar.VersionText().split(QStringLiteral("\n\r"));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Filename: ")));
    // Joining an empty name puts a separator at the end of the path, which the text shows too.
    EXPECT_EQ(lines[1].toStdString(), "Installed To: " + (folder() / "").string())
        << "the real path, in its own case";
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("Version: ")));
    EXPECT_FALSE(toolbar.windowIcon().pixmap(32).isNull()) << "the suite's icon";
    toolbar.tbtnVersionInfoClick();
    // value(0) gives an empty string when no message came, so the comparison fails instead of
    // reading past the end of the list.
    EXPECT_EQ(messages.texts().value(0), MessageBoxPort::displayText(toolbar.VersionText()));
    saveScreenshot(toolbar, "toolbar-window");
}


TEST_F(ToolbarTest, AHandlerThatFailsIsShownAndTheToolbarStays)
{
    finishSetup();
    ModalWindows windows;
    TBexaToolBar toolbar(1);
    // With 1 passed to the constructor a splash comes up once the toolbar is shown. The runner
    // closes it, so nothing waits for a user.
    toolbar.setModalRunnerForTesting(windows.runner());
    testsupport::expectSlotFailureIsShownAndWindowStays(toolbar, *toolbar.tbtnVersionInfo,
                                                        &TTransparentButton::OnClick);
}

} // namespace
} // namespace bexa
