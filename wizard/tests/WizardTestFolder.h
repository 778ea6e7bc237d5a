/*
 * Gives the wizard's tests a fixture with a folder of their own, a fixed locale and a fixed time.
 * SetUp must run before anything asks for the program folder, so a derived SetUp calls it first.
 * The helpers then open the settings file in that folder.
 */
#pragma once

#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/IniFile.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/ProgramFolder.h"
#include "records/SettingsCatalogue.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace bexa::testsupport {

// A scratch program folder, US conventions and "now" pinned to Dec 17, 2026, 14:05.
class WizardTestFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ProgramFolder::setForTesting(folder());
        LocaleInfo::setCurrent(LocaleInfo::us());
        Clock::setForTesting(now());
    }
    // Only the clock is released here; the next SetUp sets the folder and locale again.
    void TearDown() override { Clock::setForTesting(std::nullopt); }

    static DateTimeValue now()
    {
        return DateTime::encodeDate(2026, 12, 17) + DateTime::encodeTime(14, 5, 0);
    }
    std::filesystem::path folder() const { return m_folder.path().toStdString(); }
    IniFile ini() const { return IniFile(folder() / "bexawiz.ini"); }
    SettingsCatalogue settings() const { return SettingsCatalogue(ini(), SettingsReader::Wizard); }

    // Read in binary so that bytes compare unchanged; a file that cannot be opened gives an empty
    // string.
    static std::string contents(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    // Each test has its own fixture object, so this folder is new for each and is deleted with it.
    QTemporaryDir m_folder;
};

} // namespace bexa::testsupport
