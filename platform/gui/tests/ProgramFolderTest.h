/*
 * Gives each test an empty program folder of its own and fixed conventions and time, so that
 * results do not depend on the machine or the day. A derived class with its own SetUp or TearDown
 * has to call these.
 */
#pragma once

#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/IniFile.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/ProgramFolder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace bexa::testsupport {

// A scratch program folder, US conventions and a fixed "now" (Dec 17, 2026, noon).
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops here on failure, before an unusable path becomes the program folder.
        ASSERT_TRUE(m_folder.isValid());
        ProgramFolder::setForTesting(folder());
        LocaleInfo::setCurrent(LocaleInfo::us());
        // A date counts whole days, so adding 0.5 makes it noon.
        Clock::setForTesting(DateTime::encodeDate(2026, 12, 17) + 0.5);
    }
    void TearDown() override { Clock::setForTesting(std::nullopt); }

    std::filesystem::path folder() const { return m_folder.path().toStdString(); }
    std::filesystem::path settingsFile() const { return folder() / "bexawiz.ini"; }
    IniFile settings() const { return IniFile(settingsFile()); }

private:
    QTemporaryDir m_folder;
};

} // namespace bexa::testsupport
