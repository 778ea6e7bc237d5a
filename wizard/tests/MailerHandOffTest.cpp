/*
 * Runs the mailer hand-off against a launch recorder copied into the test folder as bexamail. It
 * then checks what is left behind: the keys in bexawiz.ini and the working folder the started
 * program noted. The variable naming the record must be set before the hand-off starts the
 * program.
 */
#include "wizard/MailerHandOff.h"
#include "wizard/tests/WizardTestFolder.h"
#include "tests/Patience.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace bexa {
namespace {

using MailerHandOffTest = testsupport::WizardTestFolder;

TEST_F(MailerHandOffTest, WritesTheKeysInOrderAndStartsTheMailerInTheProgramFolder)
{
    EXPECT_FALSE(MailerHandOff::available());
    std::filesystem::copy_file(BEXA_LAUNCH_RECORDER, folder() / "bexamail");
    ASSERT_TRUE(MailerHandOff::available());
    const std::filesystem::path record = folder() / "launch.txt";
    setenv("BEXA_LAUNCH_RECORD", record.c_str(), 1);
    SettingsCatalogue catalogue = settings();
    ASSERT_TRUE(MailerHandOff::handOff(catalogue, (folder() / "12-2026.bwl").string(), "INV-7"));

    const std::string ini = contents(folder() / "bexawiz.ini");
    const std::vector<std::string> keys{"[BMailConfig]", "AutoLoad=1", "PrintPreview=0", "[Last]",
                                        "OpenLast=1", "FileName=" + (folder() / "12-2026.bwl").string(),
                                        "InvoiceNumber=INV-7"};
    // Each search starts where the last match ended, so a key that is present but out of order
    // fails too.
    std::size_t at = 0;
    for (const std::string& key : keys) {
        const std::size_t found = ini.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " in\n" << ini;
        at = found + key.size();
    }
    // The mailer runs as its own process, so the record may appear after handOff has returned.
    ASSERT_TRUE(QTest::qWaitFor([&record] { return std::filesystem::exists(record); }, test::patienceMs));
    EXPECT_EQ(contents(record), "cwd=" + folder().string() + "\n");
    unsetenv("BEXA_LAUNCH_RECORD");
}

} // namespace
} // namespace bexa
