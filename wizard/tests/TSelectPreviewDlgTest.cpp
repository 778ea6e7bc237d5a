/*
 * Drives the preview dialog in a scratch program folder, with its messages recorded instead of
 * shown. The tests cover the printer resolution and paper choice, which are saved even when the
 * dialog is rejected, and the invoice date, which is checked on OK. Results are read back from the
 * settings file.
 */
#include "wizard/TSelectPreviewDlg.h"
#include "wizard/tests/WizardTestFolder.h"

#include "platform/gui/tests/MessageRecorder.h"
#include "platform/gui/SettingsWriteGuard.h"
#include "widgets/TUpDown.h"
#include "tests/FileSizeLimit.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace bexa {
namespace {

class SelectPreviewDlgTest : public testsupport::WizardTestFolder {
protected:

    testsupport::MessageRecorder m_recorder;
};

TEST_F(SelectPreviewDlgTest, TheResolutionShowsTheStoredTextAndStepsOnA4Only)
{
    ini().writeString("Printer", "DPI", "300");
    TSelectPreviewDlg dialog;
    EXPECT_EQ(dialog.Edit2->text(), QStringLiteral("300"));
    // Stepping is closed until A4 is chosen. One step up then adds 10, from 300 to 310.
    EXPECT_FALSE(dialog.UpDown1->isEnabled());
    dialog.radioA4->setChecked(true);
    ASSERT_TRUE(dialog.UpDown1->isEnabled());
    dialog.UpDown1->btnUp->click();
    EXPECT_EQ(dialog.Edit2->text(), QStringLiteral("310"));
    // Cancelling still saves the paper and the resolution, as the two reads below show.
    dialog.reject();
    EXPECT_EQ(ini().readString("Printer", "DPI", ""), "310");
    EXPECT_TRUE(ini().readBool("Printer", "A4", false));
}

TEST_F(SelectPreviewDlgTest, PaperAndResolutionThatCannotBeSavedAreReported)
{
    TSelectPreviewDlg dialog;
    dialog.radioA4->setChecked(true);
    {
        // A full disk: the settings file cannot grow.
        const test::FileSizeLimit fullDisk(0);
        dialog.reject();
    }
    ASSERT_EQ(m_recorder.texts().size(), 1);
    EXPECT_TRUE(m_recorder.messages.front().text.startsWith(SettingsWriteGuard::failedText));
    // The failed save left no A4 entry set, so the default of false comes back.
    EXPECT_FALSE(ini().readBool("Printer", "A4", false));
}

// The invoice date and the message about a date out of range read as [Formats] Date.
TEST_F(SelectPreviewDlgTest, DatesFollowTheDateFormat)
{
    ini().writeString("Formats", "Date", "dd mmm yyyy");
    TSelectPreviewDlg dialog;
    EXPECT_EQ(dialog.DateTimePicker1->text(), QStringLiteral("17 Dec 2026"));
    dialog.DateTimePicker1->setDate(QDate(2027, 3, 1));
    // Kept in a variable so that begin and end come from the same list.
    const auto ok = dialog.findChildren<QPushButton*>();
    const auto button = std::find_if(ok.begin(), ok.end(), [](QPushButton* b) { return b->text() == "OK"; });
    ASSERT_NE(button, ok.end());
    (*button)->click();
    ASSERT_EQ(m_recorder.texts().size(), 1);
    // The range is 30 days either side of the pinned 17 Dec 2026: 17 Nov to 16 Jan. 1 Mar 2027
    // lies beyond it.
    EXPECT_EQ(m_recorder.texts().front(), QStringLiteral("Invoice Date must be between \n17 Nov 2026 and 16 Jan 2027."));
}

} // namespace
} // namespace bexa
