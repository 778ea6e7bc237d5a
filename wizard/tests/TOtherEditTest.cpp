/*
 * Checks what the dialog for other document types does when its list exists but cannot be read.
 * The dialog is built under another account, so that the file's permissions apply, and then used
 * and destroyed under the normal one. The file's bytes are compared last.
 */
#include "wizard/TOtherEdit.h"

#include "platform/gui/tests/MessageRecorder.h"
#include "records/TextList.h"
#include "tests/AnotherAccount.h"
#include "wizard/tests/WizardTestFolder.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <optional>

namespace bexa {
namespace {

class TOtherEditTest : public testsupport::WizardTestFolder {};

TEST_F(TOtherEditTest, AnUnreadableListIsReportedAndKeptAndTheTypeCanStillBeTyped)
{
    namespace fs = std::filesystem;
    TextList::write(TextList::otherTypesFile, {"Rental", "Quote"});
    const std::string before = contents(folder() / TextList::otherTypesFile);
    fs::permissions(folder() / TextList::otherTypesFile, fs::perms::none);
    // A temporary folder is open to its owner only, so it is widened here; the other account must
    // reach the folder and fail at the file alone.
    fs::permissions(folder(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                  | fs::perms::others_read | fs::perms::others_exec);
    testsupport::MessageRecorder messages;
    std::optional<TOtherEdit> dialog;
    {
        const test::AnotherAccount other;
        // The account changes for the constructor only, which is where the list is read. The
        // optional lets the dialog outlive this block.
        dialog.emplace();
    }
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages[0].text.startsWith(TOtherEdit::unreadableListText.section(u'%', 0, 0)))
        << messages.messages[0].text.toStdString();
    EXPECT_EQ(dialog->ComboBox1->count(), 0);
    dialog->ComboBox1->setEditText(QStringLiteral("Lease"));
    EXPECT_EQ(dialog->OtherType(), QStringLiteral("Lease"));
    // Destroyed before the comparison, so that a write on closing would show too.
    dialog.reset();
    fs::permissions(folder() / TextList::otherTypesFile, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(contents(folder() / TextList::otherTypesFile), before) << "the unread list was written over";
}

} // namespace
} // namespace bexa
