/*
 * Checks two rules of setup from tables: which archive entry names it accepts and which of two
 * version strings counts as newer.
 */
#include "setup/EntryName.h"
#include "setup/SuiteInstaller.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

TEST(EntryName, AcceptsOnlyPathsInsideTheDestination)
{
    // Dots are refused as a whole path part, not as a prefix: "..x" and ".hidden" pass, "Help/./x"
    // does not.
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"bexawiz", true},         {"Help/index.html", true}, {"Docs/License.txt", true},
        {"", false},               {"/etc/passwd", false},    {"..", false},
        {"../bexawiz", false},     {"Help/../../x", false},   {"Help/./x", false},
        {"Help//x", false},        {"Help/", false},          {"Help\\..\\x", false},
        {"line\nbreak", false},    {".hidden", true},         {"..x", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EntryName::isSafe(c.name), c.safe) << c.name;
}

TEST(SuiteInstaller, ComparesVersionsNumberByNumber)
{
    // Parts compare as numbers, so "2.0.10" beats "2.0.9"; a longer version beats its own
    // beginning, and an empty one is older than "2.0.8".
    const struct {
        const char* a;
        const char* b;
        bool newer;
    } cases[] = {
        {"2.0.9", "2.0.8", true},  {"2.0.10", "2.0.9", true}, {"2.0.8", "2.0.8", false},
        {"2.0.8", "2.0.10", false}, {"2.1", "2.0.9", true},    {"2.0.8.1", "2.0.8", true},
        {"2.0.8", "", true},        {"", "2.0.8", false},      {"", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SuiteInstaller::isNewerVersion(c.a, c.b), c.newer) << c.a << " vs " << c.b;
}

} // namespace
} // namespace bexa
