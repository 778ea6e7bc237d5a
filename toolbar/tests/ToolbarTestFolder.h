#pragma once

#include "platform/gui/tests/MessageRecorder.h"
#include "platform/gui/tests/ProgramFolderTest.h"

#include <QApplication>
#include <QWidget>

#include <filesystem>

namespace bexa::testsupport {

// A scratch program folder for the toolbar's windows, with a place for screenshots.
class ToolbarTestFolder : public ProgramFolderTest {
protected:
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
