// Every program's windows carry an icon for the window manager and the task bar: the
// program's own where it has one, else the suite's.
#include "dataeditor/TDataEditorForm.h"
#include "mailer/TBexaMailerMainForm.h"
#include "platform/core/ProgramFolder.h"
#include "platform/gui/tests/MessageRecorder.h"
#include "tests/TestCaseFolder.h"
#include "toolbar/TBexaToolBar.h"
#include "viewer/TViewerForm.h"
#include "wizard/TMainForm.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace bexa {
namespace {

// Makes each program's main window in turn, then a plain dialog parented to it, and asks both for
// an icon that really draws.
TEST(ProgramIconTest, EveryProgramsMainWindowAndItsDialogsCarryAnIcon)
{
    const test::TestCaseFolder folder("program-icon");
    ProgramFolder::setForTesting(folder.path());
    testsupport::MessageRecorder messages;
    // Factories, not windows: each is built in its own round and destroyed before the next.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<QWidget>()>>> programs{
        {"bexawiz", [] { return std::make_unique<TMainForm>(); }},
        {"bexaview", [] { return std::make_unique<TViewerForm>(); }},
        {"bexamail", [] { return std::make_unique<TBexaMailerMainForm>(); }},
        {"bexadata", [] { return std::make_unique<TDataEditorForm>(); }},
        {"bwiztbar", [] { return std::make_unique<TBexaToolBar>(0); }},
    };
    for (const auto& [program, make] : programs) {
        const std::unique_ptr<QWidget> window = make();
        // A QIcon naming an unreadable file is not null itself, so the test is on the pixmap it
        // yields.
        EXPECT_FALSE(window->windowIcon().pixmap(32).isNull()) << program;
        // Sets no icon, so Qt takes the parent's, else the application's. Declared after the
        // window, it is destroyed first; otherwise the parent would delete a stack object.
        const QDialog dialog(window.get());
        EXPECT_FALSE(dialog.windowIcon().pixmap(32).isNull()) << program << "'s dialogs";
    }
}

} // namespace
} // namespace bexa
