#pragma once

#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/LocaleInfo.h"
#include "records/SettingsCatalogue.h"
#include "records/tests/RecordTestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bexa {

// Runs log_fixture.py: the fixture's logs in folder. False when the script failed.
inline bool writeFixtureLogs(const std::filesystem::path& folder, const std::string& fixture)
{
    const std::string command = std::string(std::getenv("BEXA_PYTHON")) + " " + std::getenv("BEXA_SOURCE_DIR")
        + "/logs/tests/log_fixture.py " + folder.string() + " " + fixture;
    return std::system(command.c_str()) == 0;
}

// A scratch program folder for fixture logs written by the independent Python encoder
// (log_fixture.py), with US conventions (short dates M/d/yy) and the clock pinned, on
// 1999-01-10 12:00 unless a test says otherwise.
class FixtureLogs : public ::testing::Test {
protected:
    explicit FixtureLogs(DateTimeValue pinnedNow = DateTime::encodeDate(1999, 1, 10) + 0.5)
        : now(pinnedNow)
    {
        LocaleInfo locale = LocaleInfo::us();
        locale.shortDateFormat = "M/d/yy";
        LocaleInfo::setCurrent(locale);
        Clock::setForTesting(now);
    }
    ~FixtureLogs() override { Clock::setForTesting(std::nullopt); }

    void write(const std::string& fixture) const { ASSERT_TRUE(writeFixtureLogs(folder.path(), fixture)) << fixture; }
    // The folder emptied and the fixture written again, as before each run of a crash test.
    void rewrite(const std::string& fixture) const
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(entry.path());
        write(fixture);
    }
    // rewrite("main") with the year's log and item file a copy of the month's, as the
    // wizard files an invoice into both.
    void rewriteWithYearCopy() const
    {
        rewrite("main");
        std::filesystem::copy_file(folder.file("12-1998.bwl"), folder.file("1998.bwl"));
        std::filesystem::copy_file(folder.file("12-1998.bwi"), folder.file("1998.bwi"));
    }
    // The settings of the folder's bexawiz.ini, as the viewer reads them.
    SettingsCatalogue settings() const
    {
        return SettingsCatalogue(IniFile(folder.file("bexawiz.ini")), SettingsReader::Viewer);
    }

    const DateTimeValue now;
    RecordTestFolder folder;
};

} // namespace bexa
