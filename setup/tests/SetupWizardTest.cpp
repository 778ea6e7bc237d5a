/*
 * Drives the setup wizard through its pages with a small suite held in memory, then checks the
 * files, menu entries, result text and buttons it leaves. The fixture directs settings and menu
 * entries into a scratch folder and replaces the document opener by a script that records what it
 * is asked to open. Its walk helpers carry a wizard from Welcome up to the copy, which has
 * finished when they return. Other tests block a step, cancel, or stop an installation half-way in
 * a child process, then look at what was undone and what the next run finds. Message boxes are
 * answered by a responder that each test using one installs and clears itself.
 */
#include "setup/SetupWizard.h"

#include "setup/PendingInstall.h"
#include "tests/CrashPoints.h"

#include "platform/gui/Launcher.h"
#include "setup/AdvertisingPanel.h"
#include "setup/TForm1.h"
#include "setup/SuiteUninstaller.h"
#include "setup/UninstallPrompt.h"
#include "platform/gui/MessageBoxPort.h"
#include "tests/TestCaseFolder.h"
#include "widgets/TRotate3DLabel.h"
#include "platform/gui/tests/SlotFailureCheck.h"
#include "tests/Patience.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace bexa {
namespace {

namespace fs = std::filesystem;

// One entry is executable and carries a version, and the three overwrite rules all occur. The two
// Docs files are what the choice of file groups adds or leaves out.
std::vector<ArchiveEntry> suite()
{
    return {
        {"bwiztbar", OverwriteRule::WhenNewer, 0755, 1'000'000, "2.0.8", "#!/bin/sh\n"},
        {"Help/index.html", OverwriteRule::WhenNewer, 0644, 1'000'000, "", "<html></html>\n"},
        {"Docs/License.txt", OverwriteRule::Always, 0644, 1'000'000, "", "GPL-3.0-or-later\n"},
        {"Docs/readme.html", OverwriteRule::Always, 0644, 1'000'000, "", "# BexaWiz 98\n"},
        {"bexawiz.ini", OverwriteRule::Seed, 0644, 1'000'000, "", "[Company]\nValue=X\n"},
    };
}

class SetupWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The script appends its first argument as one line, so openings add up over a test that
        // runs several wizards. The temporary stream closes at the end of this statement; Linux
        // refuses to execute a script that is still open for writing.
        std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << opened.string() << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        Launcher::setOpenerForTesting(QString::fromStdString(opener.string()));
    }
    // The opener is set without an object and so outlives the fixture; left in place, it would
    // send later tests to a script in this test's scratch folder.
    void TearDown() override { Launcher::setOpenerForTesting({}); }

    std::string openedText() const
    {
        // While the script has not run there is no file, the stream fails to open and the result
        // is an empty string. Tests compare with "" to show that nothing was opened.
        std::ifstream in(opened);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Members are initialised in the order they are declared, and the three below are built from
    // this one, so it has to stay first.
    test::TestCaseFolder scratch{"setup-wizard"};
    fs::path opener = scratch.path() / "opener.sh";
    fs::path opened = scratch.path() / "opened.txt";
    // Keeps what setup writes outside the chosen folder under scratch, away from the settings and
    // menu of the account running the tests. The tests look for menu entries in data/applications.
    SuiteInstaller::Options options{scratch.path() / "config/HLV/system.ini",
                                    SuiteInstaller::MenuFolders{scratch.path() / "data",
                                                                scratch.path() / "config"}};

    // Walks the pages as a user does, choosing Custom when groups are given.
    void walk(SetupWizard& wizard, const fs::path& folder, std::optional<bool> withDocs,
              bool staysOpen = true)
    {
        walkTyping(wizard, QString::fromStdString(folder.string()), withDocs, staysOpen);
    }
    // Takes the text as typed, so "~/X" or "./X" reaches the field unchanged. An empty withDocs
    // leaves the offered install type alone and skips the FileGroups page. Pass staysOpen as false
    // when the wizard is expected to close or to refuse the folder, since the last check would
    // then fail.
    void walkTyping(SetupWizard& wizard, const QString& folder, std::optional<bool> withDocs,
                    bool staysOpen = true)
    {
        wizard.show();
        EXPECT_EQ(wizard.currentId(), SetupWizard::Welcome);
        wizard.next();
        EXPECT_EQ(wizard.currentId(), SetupWizard::Licence);
        EXPECT_FALSE(wizard.button(QWizard::NextButton)->isEnabled())
            << "the licence must be accepted first";
        wizard.currentPage()->findChild<QCheckBox*>()->click();
        wizard.next();
        // The second step is needed because one more page lies between Licence and InstallType; it
        // is passed without a check.
        wizard.next();
        EXPECT_EQ(wizard.currentId(), SetupWizard::InstallType);
        if (withDocs) {
            // Has to come before next(): the install type decides whether FileGroups or
            // Destination follows.
            wizard.customType()->click();
            wizard.next();
            EXPECT_EQ(wizard.currentId(), SetupWizard::FileGroups);
            wizard.docsGroup()->setChecked(*withDocs);
        }
        wizard.next();
        EXPECT_EQ(wizard.currentId(), SetupWizard::Destination);
        // Holds only while no earlier installation is found, because its folder would be offered
        // instead. A test that walks more than once therefore clears the menu folder between
        // walks.
        EXPECT_EQ(wizard.folderEdit()->text(), SetupWizard::defaultFolder());
        EXPECT_TRUE(wizard.button(QWizard::CommitButton)->isEnabled()) << "the offered folder installs";
        wizard.folderEdit()->clear();
        EXPECT_FALSE(wizard.button(QWizard::CommitButton)->isEnabled()) << "no folder, no install";
        wizard.folderEdit()->setText(folder);
        // Leaving the Destination page starts the copy. Callers read installed() as soon as this
        // helper returns, so the copy has to run to its end inside this call.
        wizard.next();
        if (staysOpen) {
            EXPECT_EQ(wizard.currentId(), SetupWizard::Copying);
        }
    }
};

TEST_F(SetupWizardTest, InstallsTheChosenGroupsIntoTheChosenFolder)
{
    // Leaving the install type alone brings the Docs files just as ticking the group does; only a
    // Custom run with the group unticked leaves them out.
    const struct {
        std::optional<bool> withDocs;
        bool docsInstalled;
    } cases[] = {{std::nullopt, true}, {false, false}, {true, true}};
    for (const auto& c : cases) {
        const fs::path folder = scratch.path() / (c.docsInstalled ? "with docs" : "without docs");
        // The first and third cases share the folder "with docs", so files of the earlier run must
        // go. The menu folder goes too, or the wizard would offer the earlier installation and
        // fail the default folder check in walkTyping.
        fs::remove_all(folder);
        fs::remove_all(scratch.path() / "data");
        SetupWizard wizard(SuiteInstaller(suite()), options);
        walk(wizard, folder, c.withDocs);
        EXPECT_TRUE(wizard.installed()) << wizard.resultLabel()->text().toStdString();
        EXPECT_TRUE(fs::exists(folder / "bwiztbar"));
        EXPECT_TRUE(fs::exists(folder / "Help/index.html"));
        EXPECT_EQ(fs::exists(folder / "Docs/License.txt"), c.docsInstalled);
        EXPECT_TRUE(fs::exists(scratch.path() / "data/applications/hlv-bexawiz98-toolbar.desktop"));
        EXPECT_TRUE(wizard.button(QWizard::FinishButton)->isEnabled());
        const std::string readme = (folder / "Docs/readme.html").string() + "\n";
        // The script runs as a process of its own and may write its line after the wizard has
        // finished, so the test polls for it. The newline added to the path makes the match reach
        // the end of the line.
        if (c.docsInstalled)
            EXPECT_TRUE(QTest::qWaitFor([&] { return openedText().find(readme) != std::string::npos; }));
        else
            EXPECT_EQ(openedText().find(readme), std::string::npos);
    }
}

TEST_F(SetupWizardTest, AFolderThatCannotBeMadeIsABadInstallation)
{
    // A regular file stands where a parent folder is needed, so making "a file/Bexawiz 98" fails
    // even for root, whom a read-only folder would not stop.
    const fs::path blocker = scratch.path() / "a file";
    { std::ofstream(blocker) << "x"; }
    SetupWizard wizard(SuiteInstaller(suite()), options);
    walk(wizard, blocker / "Bexawiz 98", std::nullopt);
    EXPECT_FALSE(wizard.installed());
    // An opener started by mistake would write a little later, so it gets time to show itself
    // before the record is checked for being empty.
    QTest::qWait(200);
    EXPECT_EQ(openedText(), "") << "no readme after a bad installation";
    EXPECT_TRUE(wizard.resultLabel()->text().startsWith("BexaWiz 98 Pro could not be installed: "))
        << wizard.resultLabel()->text().toStdString();

    // QWizard turns Back off once a commit page has been left, so the wizard has to turn it on
    // again after a failure. Clicking a disabled button does nothing, which is why the test stops
    // here if it is off.
    ASSERT_TRUE(wizard.button(QWizard::BackButton)->isEnabled()) << "another folder can be chosen";
    wizard.button(QWizard::BackButton)->click();
    ASSERT_EQ(wizard.currentId(), SetupWizard::Destination);
    const fs::path folder = scratch.path() / "second try";
    wizard.folderEdit()->setText(QString::fromStdString(folder.string()));
    wizard.button(QWizard::CommitButton)->click();
    EXPECT_TRUE(wizard.installed()) << wizard.resultLabel()->text().toStdString();
    EXPECT_TRUE(fs::exists(folder / "bwiztbar"));
    // After a successful copy Back stays off, unlike after the failure above.
    EXPECT_FALSE(wizard.button(QWizard::BackButton)->isEnabled());
}

TEST_F(SetupWizardTest, CancelWhileCopyingStopsAndUndoesTheCopy)
{
    // Neither of the two folder levels exists yet. Checking the parent afterwards shows that
    // undoing removes the folders setup made on the way and not just the last one.
    const fs::path folder = scratch.path() / "cancelled" / "Bexawiz 98";
    SetupWizard wizard(SuiteInstaller(suite()), options);
    // The click comes from inside the running installation, through the signal, so Cancel reaches
    // it while copying without depending on timing.
    QObject::connect(&wizard, &SetupWizard::copyingStarted, &wizard,
                     [&] { wizard.button(QWizard::CancelButton)->click(); });
    walk(wizard, folder, std::nullopt, false);
    EXPECT_FALSE(wizard.installed());
    EXPECT_FALSE(wizard.isVisible()) << "the wizard closes once the copy is undone";
    EXPECT_FALSE(fs::exists(folder.parent_path())) << "every file and folder made is removed";
    EXPECT_FALSE(fs::exists(scratch.path() / "data")) << "no menu entries";
    QTest::qWait(200);
    EXPECT_EQ(openedText(), "") << "no readme after a cancelled installation";
}

TEST_F(SetupWizardTest, BackFromTheDestinationKeepsTheFolder)
{
    SetupWizard wizard(SuiteInstaller(suite()), options);
    wizard.show();
    wizard.next();
    wizard.currentPage()->findChild<QCheckBox*>()->click();
    // Three steps lead from Licence to Destination: the page in between, InstallType, then
    // Destination, as FileGroups is skipped when the type is left alone.
    for (int page = 0; page < 3; ++page)
        wizard.next();
    ASSERT_EQ(wizard.currentId(), SetupWizard::Destination);
    const QString chosen = QString::fromStdString((scratch.path() / "chosen").string());
    wizard.folderEdit()->setText(chosen);
    // QWizard cleans a page up on Back and initialises it again on Next. Neither step may put the
    // offered folder back over the one the user entered.
    wizard.back();
    wizard.next();
    ASSERT_EQ(wizard.currentId(), SetupWizard::Destination);
    EXPECT_EQ(wizard.folderEdit()->text(), chosen);
    EXPECT_TRUE(wizard.button(QWizard::CommitButton)->isEnabled());
}

TEST_F(SetupWizardTest, ASecondRunOffersTheInstalledSuiteAndNamesItsRunningPrograms)
{
    const fs::path folder = scratch.path() / "installed" / "Bexawiz 98";
    {
        // The first wizard is destroyed at the end of this block, so what the next one knows comes
        // from what the installation left on disk.
        SetupWizard first(SuiteInstaller(suite()), options);
        walk(first, folder, std::nullopt);
        ASSERT_TRUE(first.installed());
    }
    const auto welcome = [&](SetupWizard& wizard) {
        return wizard.page(SetupWizard::Welcome)->findChild<QLabel*>()->text();
    };
    SetupWizard idle(SuiteInstaller(suite()), options);
    // The wizard is neither shown nor walked: the folder and the welcome text have to be ready
    // when the constructor returns.
    EXPECT_EQ(idle.folderEdit()->text(), QString::fromStdString(folder.string()));
    EXPECT_TRUE(welcome(idle).contains(QString::fromStdString(folder.string()))) << welcome(idle).toStdString();
    EXPECT_TRUE(welcome(idle).contains("No BexaWiz 98 program is running")) << welcome(idle).toStdString();

    // A real program is copied in under a suite program's name, so the process started from it has
    // its executable inside the installed folder. Its 60 seconds outlast the checks, and it is
    // killed after them.
    fs::copy_file("/bin/sleep", folder / "bexaview");
    QProcess viewer;
    viewer.start(QString::fromStdString((folder / "bexaview").string()), {"60"});
    ASSERT_TRUE(viewer.waitForStarted(bexa::test::patienceMs));
    SetupWizard busy(SuiteInstaller(suite()), options);
    EXPECT_TRUE(welcome(busy).contains("running: bexaview. Close them")) << welcome(busy).toStdString();
    viewer.kill();
    viewer.waitForFinished(bexa::test::patienceMs);
}

TEST_F(SetupWizardTest, UninstallAsksFirstAndShowsWhatWasRemovedAndKept)
{
    const fs::path folder = scratch.path() / "to remove" / "Bexawiz 98";
    {
        SetupWizard wizard(SuiteInstaller(suite()), options);
        walk(wizard, folder, std::nullopt);
        ASSERT_TRUE(wizard.installed());
    }
    { std::ofstream(folder / "Help/index.html") << "changed"; }
    // No has to come first: it must leave the suite in place, which gives the Yes run something to
    // remove.
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        std::vector<MessageBoxPort::Message> shown;
        // The first box receives the answer under test and later ones Ok. The lambda refers to
        // shown and answer, which last for one turn of the loop, so the responder is cleared right
        // after the prompt returns.
        MessageBoxPort::setResponderForTesting([&](const MessageBoxPort::Message& message) {
            shown.push_back(message);
            return shown.size() == 1 ? answer : QMessageBox::Ok;
        });
        const bool removed = UninstallPrompt::run(nullptr, folder, options.menu);
        MessageBoxPort::setResponderForTesting({});
        EXPECT_EQ(removed, answer == QMessageBox::Yes);
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(shown[0].text.contains(QString::fromStdString(folder.string())));
        EXPECT_EQ(fs::exists(folder / "bwiztbar"), answer == QMessageBox::No);
        if (answer == QMessageBox::No) {
            // Refusing ends the prompt without a report; a second box appears only after Yes.
            EXPECT_EQ(shown.size(), 1u);
            continue;
        }
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_TRUE(shown[1].text.contains("files removed")) << shown[1].text.toStdString();
        // This page was changed after it was installed, so uninstalling keeps it and the report
        // names its full path.
        EXPECT_TRUE(shown[1].text.contains(QString::fromStdString((folder / "Help/index.html").string())))
            << shown[1].text.toStdString();
    }
}

// What setup writes after the files, the settings folder and the menu folders, is checked
// before anything is written; a step that still fails after a first installation's files
// are in place takes them back, and after an update's it says what stays installed.
TEST_F(SetupWizardTest, AFailureAfterTheFilesLeavesNothingInstalledOrSaysWhatStays)
{
    const fs::path toolbarEntry = scratch.path() / "data/applications/hlv-bexawiz98-toolbar.desktop";
    // In each case block puts the obstacle in place, and update installs the suite beforehand. The
    // folder that takes the place of a menu entry holds an "x", so it is not empty and cannot
    // simply be removed or replaced by a file. failedStep is used for the update alone, whose
    // message names the step.
    const struct {
        const char* name;
        std::function<void()> block;
        bool update;
        std::string failedStep;
    } cases[] = {
        {"settings folder taken by a file",
         [&] { std::ofstream(scratch.path() / "config/HLV") << "x"; }, false, ""},
        {"menu folder taken by a file",
         [&] { std::ofstream(scratch.path() / "data/applications") << "x"; }, false, ""},
        {"menu entry taken by a folder, first installation",
         [&] { fs::create_directories(toolbarEntry / "x"); }, false, ""},
        {"menu entry taken by a folder, update",
         [&] { fs::remove(toolbarEntry); fs::create_directories(toolbarEntry / "x"); }, true,
         "make the menu entries"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(scratch.path() / "data");
        fs::remove_all(scratch.path() / "config");
        // The obstacles are made directly below these folders; a stream does not create missing
        // parents, so without them the blocking files would not appear.
        fs::create_directories(scratch.path() / "data");
        fs::create_directories(scratch.path() / "config");
        const fs::path folder = scratch.path() / "blocked" / "Bexawiz 98";
        fs::remove_all(folder.parent_path());
        if (c.update) {
            // Installs through the engine, without a wizard, while nothing is in the way. The
            // obstacle must come after it: it replaces the menu entry this call writes.
            SuiteInstaller(suite()).install(folder, options);
            ASSERT_TRUE(fs::exists(toolbarEntry));
        }
        c.block();
        SetupWizard wizard(SuiteInstaller(suite()), options);
        walk(wizard, folder, std::nullopt);
        EXPECT_FALSE(wizard.installed());
        const QString result = wizard.resultLabel()->text();
        if (c.update) {
            EXPECT_TRUE(result.startsWith(QStringLiteral("BexaWiz 98 Pro is installed in %1, but setup could not %2: ")
                                              .arg(QString::fromStdString(folder.string()),
                                                   QString::fromStdString(c.failedStep))))
                << result.toStdString();
            EXPECT_TRUE(result.contains("run setup again")) << result.toStdString();
            EXPECT_TRUE(fs::exists(folder / "bwiztbar"));
            EXPECT_FALSE(wizard.button(QWizard::BackButton)->isEnabled()) << "the suite stays installed";
            // The update leaves its pending record behind, so the next run can find the folder
            // again; a failed first installation, checked below, leaves none.
            EXPECT_EQ(PendingInstall::find(*options.menu), folder) << "the next run offers to finish";
            continue;
        }
        EXPECT_TRUE(result.startsWith("BexaWiz 98 Pro could not be installed: ")) << result.toStdString();
        EXPECT_FALSE(fs::exists(folder.parent_path())) << "nothing is left in the destination";
        // Looks for the wizard's entry because in the third case the toolbar's path is taken by
        // the obstacle itself. Where a parent is a regular file, exists() gives false and does not
        // throw, so these checks serve all the blocked cases.
        EXPECT_FALSE(fs::exists(scratch.path() / "data/applications/hlv-bexawiz98-wizard.desktop"));
        EXPECT_FALSE(fs::exists(options.systemIni));
        EXPECT_FALSE(fs::exists(PendingInstall::file(*options.menu)));
        EXPECT_TRUE(wizard.button(QWizard::BackButton)->isEnabled()) << "another folder can be chosen";
    }
}

// "~" and a leading "~/" stand for the home folder; any other relative folder is refused
// on the Destination page before anything is written.
TEST_F(SetupWizardTest, TheHomeFolderSignIsTheHomeFolderAndARelativeFolderIsRefused)
{
    const fs::path home = scratch.path() / "home";
    const fs::path startedIn = scratch.path() / "started in";
    fs::create_directories(home);
    fs::create_directories(startedIn);
    // HOME and the current folder belong to the whole process, so both are remembered here and put
    // back at the end. Starting in an empty folder makes a file written through a relative path
    // show up there.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home.string()));
    const fs::path oldCurrent = fs::current_path();
    fs::current_path(startedIn);
    const struct {
        QString typed;
        // Where the suite must end up, or empty when the typed folder must be refused.
        std::optional<fs::path> lands;
    } cases[] = {
        {"~/X", home / "X"},
        {"~", home},
        {"X", std::nullopt},
        {"./X", std::nullopt},
        {QString::fromStdString((scratch.path() / "absolute").string()), scratch.path() / "absolute"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        fs::remove_all(scratch.path() / "data");
        std::vector<QString> shown;
        // Answers the refusal, which would otherwise wait for a user, and keeps its text for
        // comparison. An accepted folder must bring no box at all.
        MessageBoxPort::setResponderForTesting([&](const MessageBoxPort::Message& message) {
            shown.push_back(message.text);
            return QMessageBox::Ok;
        });
        SetupWizard wizard(SuiteInstaller(suite()), options);
        walkTyping(wizard, c.typed, std::nullopt, false);
        MessageBoxPort::setResponderForTesting({});
        if (!c.lands) {
            EXPECT_EQ(wizard.currentId(), SetupWizard::Destination) << "refused on the Destination page";
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], SetupWizard::relativeFolderText);
            EXPECT_TRUE(fs::is_empty(startedIn)) << "nothing written where setup was started";
            EXPECT_FALSE(fs::exists(scratch.path() / "data")) << "no menu entries";
            continue;
        }
        EXPECT_TRUE(shown.empty());
        ASSERT_TRUE(wizard.installed()) << wizard.resultLabel()->text().toStdString();
        EXPECT_TRUE(fs::exists(*c.lands / "bwiztbar"));
        EXPECT_TRUE(wizard.resultLabel()->text().contains(QString::fromStdString(c.lands->string())));
        std::ifstream entry(scratch.path() / "data/applications/hlv-bexawiz98-toolbar.desktop");
        const std::string text{std::istreambuf_iterator<char>(entry), std::istreambuf_iterator<char>()};
        // The newlines on both sides make the whole line match: with "~" typed, an entry for
        // home/X would not pass for home, nor would an unexpanded "~".
        EXPECT_NE(text.find("\nPath=" + c.lands->string() + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("Exec=\"" + (*c.lands / "bwiztbar").string() + "\""), std::string::npos) << text;
        EXPECT_TRUE(fs::is_empty(startedIn));
        SuiteUninstaller::uninstall(*c.lands, options.menu);
    }
    fs::current_path(oldCurrent);
    qputenv("HOME", oldHome);
}

// An installation into a folder of the user's choosing, killed half-way, is found by the
// next run, which offers to finish it there or to remove what it left.
TEST_F(SetupWizardTest, AnInstallationStoppedHalfWayIsFoundAndFinishedOrRemoved)
{
    const fs::path folder = scratch.path() / "my own" / "BexaWiz";
    for (const bool finish : {true, false}) {
        SCOPED_TRACE(finish ? "finish" : "remove");
        fs::remove_all(folder.parent_path());
        fs::remove_all(scratch.path() / "data");
        // The installation runs in a child process that is ended part-way, so nothing in this
        // process can tidy up after it.
        const int status = test::statusEndedAt(6, [&] { SuiteInstaller(suite()).install(folder, options); });
        // Only the seam's own exit status will do. A child that ended in another way would leave a
        // different state, and the checks below would say nothing about a stopped installation.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == WriteCallSeam::EndStatus) << status;
        ASSERT_TRUE(fs::exists(folder / "install.log")) << "the crash left part of the files";

        SetupWizard wizard(SuiteInstaller(suite()), options);
        const QString welcome = wizard.page(SetupWizard::Welcome)->findChild<QLabel*>()->text();
        EXPECT_TRUE(welcome.contains(QStringLiteral("An installation of BexaWiz 98 Pro into %1 was stopped")
                                         .arg(QString::fromStdString(folder.string()))))
            << welcome.toStdString();
        EXPECT_EQ(wizard.folderEdit()->text(), QString::fromStdString(folder.string()));
        ASSERT_NE(wizard.removeLeftButton(), nullptr);
        if (finish) {
            // The pages are stepped through by hand because walkTyping expects the default folder
            // to be offered, while here the stopped one is. Four steps from Licence reach Copying,
            // one more than reach Destination.
            wizard.show();
            wizard.next();
            wizard.currentPage()->findChild<QCheckBox*>()->click();
            for (int page = 0; page < 4; ++page)
                wizard.next();
            ASSERT_EQ(wizard.currentId(), SetupWizard::Copying);
            EXPECT_TRUE(wizard.installed()) << wizard.resultLabel()->text().toStdString();
            EXPECT_TRUE(fs::exists(folder / "bwiztbar"));
            EXPECT_TRUE(fs::exists(scratch.path() / "data/applications/hlv-bexawiz98-toolbar.desktop"));
        } else {
            wizard.removeLeftButton()->click();
            EXPECT_FALSE(fs::exists(folder)) << "what the installation left is gone";
            // With nothing left to finish, the field goes back to the folder a first run offers.
            EXPECT_EQ(wizard.folderEdit()->text(), SetupWizard::defaultFolder());
            EXPECT_TRUE(wizard.page(SetupWizard::Welcome)->findChild<QLabel*>()->text().contains("was removed"));
        }
        // The iterator throws for a missing folder, so the parent "my own" must still be there
        // after the removal. No file with the .bw2new ending may remain, whichever way the stopped
        // installation was dealt with.
        for (const auto& file : fs::recursive_directory_iterator(folder.parent_path()))
            EXPECT_FALSE(file.path().filename().string().ends_with(".bw2new")) << file.path();
        // Finishing and removing both clear the pending record; otherwise the next run would again
        // offer an installation that is already settled.
        EXPECT_FALSE(fs::exists(PendingInstall::file(*options.menu)));
        EXPECT_EQ(PendingInstall::find(*options.menu), std::nullopt);
    }
}

TEST(AdvertisingPanelTest, TurnsFourPagesOfOnePictureEveryFiveSeconds)
{
    AdvertisingPanel panel;
    EXPECT_EQ(panel.Timer->interval(), 5000);
    const QImage picture = AdvertisingPanel::Picture().toImage();
    ASSERT_FALSE(picture.isNull()) << "the advertising picture is missing";
    const QStringList expected{"Please visit our web site regularly...",
                               "For news and program updates and new versions.", "www.example.com",
                               "www.example.com/partners"};
    // The real interval was checked above; the short one lets the pages turn in a fraction of a
    // second.
    panel.Timer->setInterval(20);
    panel.Start();
    EXPECT_TRUE(panel.Timer->isActive());
    // Five turns over four pages show the wrap: turn 3 waits for page (3 + 1) % 4 = 0, and turn 4
    // checks the first caption again.
    for (int turn = 0; turn < 5; ++turn) {
        const int page = turn % 4;
        EXPECT_EQ(panel.PageIndex(), page);
        EXPECT_EQ(panel.Caption->text(), expected[page]);
        EXPECT_EQ(panel.Image->pixmap().toImage(), picture) << page;
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel.PageIndex() == (page + 1) % 4; }, bexa::test::patienceMs));
    }
    panel.Stop();
    EXPECT_FALSE(panel.Timer->isActive());
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(SetupWizardTest, TheBackdropShowsTheAdvertisingPanelWhileCopying)
{
    // Declared before the wizard, which is given its address, so it is destroyed after it.
    TForm1 form;
    EXPECT_EQ(form.Rotate3DLabel1->Caption(), "BexaWiz 98 Pro Installation");
    SetupWizard wizard(SuiteInstaller(suite()), options, &form);
    EXPECT_FALSE(form.windowIcon().pixmap(32).isNull()) << "the suite's icon";
    EXPECT_FALSE(wizard.windowIcon().pixmap(32).isNull());
    // Comes before the connection below. Qt calls slots in the order they were connected, so what
    // Follow ties to the same signal has run when the test looks at the panel.
    form.Follow(wizard);
    form.show();
    // The panel is hidden again by the time walk returns, so its state has to be taken from inside
    // the copy and kept here.
    bool shownWhileCopying = false;
    QObject::connect(&wizard, &SetupWizard::copyingStarted, &form, [&] {
        shownWhileCopying = form.AdvertisePanel->isVisible() && form.AdvertisePanel->Timer->isActive();
    });
    EXPECT_FALSE(form.AdvertisePanel->isVisible());
    walk(wizard, scratch.path() / "backdrop", std::nullopt);
    EXPECT_TRUE(wizard.installed());
    EXPECT_TRUE(shownWhileCopying);
    EXPECT_FALSE(form.AdvertisePanel->isVisible());
    EXPECT_FALSE(form.AdvertisePanel->Timer->isActive());
    wizard.button(QWizard::FinishButton)->click();
    EXPECT_FALSE(form.isVisible()) << "the backdrop closes with the wizard";
}


TEST_F(SetupWizardTest, AHandlerThatFailsIsShownAndTheSetupStays)
{
    SetupWizard wizard(SuiteInstaller(suite()), options);
    // The shared check needs just the wizard, a button in it and that button's signal, so no pages
    // are walked first.
    testsupport::expectSlotFailureIsShownAndWindowStays(wizard, *wizard.button(QWizard::NextButton),
                                                        &QAbstractButton::clicked);
}

} // namespace
} // namespace bexa
