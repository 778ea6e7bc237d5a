/*
 * Checks the status line StartupCheck gives for each second, with a lookup that reports only the
 * wizard and the data editor as installed.
 */
#include "toolbar/StartupCheck.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

TEST(StartupCheckTest, StatusLineSecondBySecond)
{
    // The viewer and the mailer are missing.
    const StartupCheck check("2.0.8.0", [](SuiteLauncher::Program program) {
        return program == SuiteLauncher::Program::Wizard || program == SuiteLauncher::Program::DataEditor;
    });
    // An odd second from 1 to 7 names the program searched for and the next even one its result,
    // so 5 searches for the viewer and 6 reports it not installed.
    const struct {
        int second;
        std::optional<std::string> text;
    } cases[] = {
        {0, "Loading BexaWiz 98..."},
        {1, "Searching for BexaWiz 98 Wizard"},
        {2, "bexawiz Found"},
        {3, "Searching for BexaData 98"},
        {4, "bexadata Found"},
        {5, "Searching for BexaViewer 98"},
        {6, "BexaViewer 98 Not Installed"},
        {7, "Searching for BexaMailer 98"},
        {8, "BexaMailer 98 Not Installed"},
        {9, std::nullopt},
        {10, "BexaWiz 98 Version 2.0.8.0 Loaded."},
        {11, std::nullopt},
        {-1, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(check.statusAt(c.second), c.text) << c.second;
}

} // namespace
} // namespace bexa
