#pragma once

#include "platform/gui/Launcher.h"
#include "platform/gui/tests/LaunchRecord.h"
#include "platform/gui/tests/MessageRecorder.h"
#include "platform/gui/tests/ProgramFolderTest.h"

#include <QApplication>
#include <QWidget>

#include <filesystem>

namespace bexa::testsupport {

// A scratch program folder for the toolbar's windows, with a place for screenshots. What
// the windows open is recorded, never started.
class ToolbarTestFolder : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        Launcher::setOpenerForTesting(LaunchRecord::recorder());
    }
    void TearDown() override
    {
        Launcher::setOpenerForTesting({});
        ProgramFolderTest::TearDown();
    }

    static std::filesystem::path screenshot(const std::string& name)
    {
        return std::filesystem::path(std::getenv("BEXA_BINARY_DIR")) / (name + ".png");
    }

    static void saveScreenshot(QWidget& window, const std::string& name)
    {
        window.grab().save(QString::fromStdString(screenshot(name).string()));
    }
};

} // namespace bexa::testsupport
