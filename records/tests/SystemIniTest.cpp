/*
 * Checks where system.ini lies, what is read from it and when a password is written to it. The
 * tests steer the location through XDG_CONFIG_HOME and HOME or hand SystemIni a file in a scratch
 * folder, so the user's own configuration is not touched. ScopedEnv puts the environment back
 * afterwards.
 */
#include "records/SystemIni.h"

#include "platform/core/IniFile.h"

#include "records/tests/RecordTestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <utility>

namespace bexa {
namespace {

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // The old value is copied, because the text getenv points to may change with the next
        // setenv.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name has to outlive the object, as a string literal does.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(SystemIni, LiesInTheUsersConfigurationFolder)
{
    {
        ScopedEnv config("XDG_CONFIG_HOME", "/tmp/cfg");
        EXPECT_EQ(SystemIni::defaultFileName(), "/tmp/cfg/HLV/system.ini");
    }
    // HOME stays set for the whole loop because the fallback is built from it. Unset, empty and
    // relative values of XDG_CONFIG_HOME are passed over alike.
    ScopedEnv home("HOME", "/home/anne");
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/cfg"}) {
        ScopedEnv config("XDG_CONFIG_HOME", unusable);
        EXPECT_EQ(SystemIni::defaultFileName(), "/home/anne/.config/HLV/system.ini");
    }
}

TEST(SystemIni, ReadsTheSuiteKeysWithEmptyDefaults)
{
    RecordTestFolder folder;
    const SystemIni missing(folder.file("system.ini"));
    EXPECT_EQ(missing.directory(), "");
    EXPECT_EQ(missing.password(), "");

    // The section and keys are spelled in mixed case here on purpose of the check: they must be
    // found whatever their case.
    folder.write("system.ini", "[boot]\r\nshell=x\r\n[bwiz]\r\ndirectory=/opt/bexawiz\r\nPASSWORD=v1$abc\r\n");
    const SystemIni ini(folder.file("system.ini"));
    EXPECT_EQ(ini.directory(), "/opt/bexawiz");
    EXPECT_EQ(ini.password(), "v1$abc");
}

TEST(SystemIni, SuiteFolderTakesBackslashesAsSeparatorsAndDefaultsToTheProgramFolder)
{
    RecordTestFolder folder;
    // "C:" is an ordinary folder name here, so the Windows path counts as relative and is joined
    // to the program folder like "suite".
    const std::pair<const char*, std::filesystem::path> cases[] = {
        {nullptr, folder.path()},
        {"", folder.path()},
        {"/opt/bexawiz", "/opt/bexawiz"},
        {"C:\\BexaWiz 98", folder.path() / "C:" / "BexaWiz 98"},
        {"suite", folder.path() / "suite"},
    };
    for (const auto& [directory, expected] : cases) {
        std::filesystem::remove(folder.file("system.ini"));
        if (directory)
            IniFile(folder.file("system.ini")).writeString("BWiz", "Directory", directory);
        EXPECT_EQ(SystemIni(folder.file("system.ini")).suiteFolder(), expected)
            << (directory ? directory : "missing");
    }
}

TEST(SystemIni, SeedsThePasswordOnlyWhereNoneIsStored)
{
    RecordTestFolder folder;
    ScopedEnv config("XDG_CONFIG_HOME", folder.path().c_str());
    SystemIni ini;
    EXPECT_TRUE(ini.seedPassword("seed-1"));
    // A second SystemIni reads the seed back, which shows that it reached the file.
    EXPECT_EQ(SystemIni().password(), "seed-1");
    EXPECT_FALSE(ini.seedPassword("seed-2"));
    EXPECT_EQ(ini.password(), "seed-1");

    IniFile(ini.fileName()).writeString("BWiz", "Password", "");
    EXPECT_TRUE(ini.seedPassword("seed-3")) << "an empty value is replaced";
    EXPECT_EQ(ini.password(), "seed-3");
}

} // namespace
} // namespace bexa
