/*
 * Drives the notes window through its fields and OK button in a scratch program folder. The base
 * fixture pins today's date, which the ship date starts from, and the recorder collects the
 * messages shown. Each test sets the date format before it builds the window.
 */
#include "wizard/TNotesForm.h"
#include "wizard/tests/WizardTestFolder.h"

#include "platform/gui/tests/MessageRecorder.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace bexa {
namespace {

class TNotesFormTest : public testsupport::WizardTestFolder {
protected:
    testsupport::MessageRecorder m_recorder;
};

QPushButton* okButton(TNotesForm& notes)
{
    // Matches the exact caption, and gives null when no button carries it.
    for (QPushButton* button : notes.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("OK"))
            return button;
    }
    return nullptr;
}

TEST_F(TNotesFormTest, NotationsLongerThanTheOverflowRecordAreRefusedWhole)
{
    settings().setDateFormat("mm/dd/yyyy");
    TNotesForm notes;
    // Filling every value with 80 characters takes the notations past 255. Shortening a single
    // value further down is enough to bring them under the limit, and the ship date then still
    // stands whole at the end.
    for (QLineEdit* value : notes.values)
        value->setText(QString(80, QLatin1Char('v')));
    okButton(notes)->click();
    ASSERT_EQ(m_recorder.messages.size(), 1u);
    EXPECT_TRUE(m_recorder.messages.front().text.startsWith(QStringLiteral("The notations hold at most 255 characters")));
    EXPECT_NE(notes.result(), QDialog::Accepted);
    notes.values[2]->setText(QStringLiteral("short"));
    okButton(notes)->click();
    EXPECT_EQ(notes.result(), QDialog::Accepted);
    EXPECT_TRUE(notes.GetNotations().endsWith(QStringLiteral("Ship Date=12/17/2026")));
}

// The ship date reads as every date the user reads: in [Formats] Date, on the window and
// in the notations printed.
TEST_F(TNotesFormTest, TheShipDateFollowsTheDateFormat)
{
    // The three formats print the same pinned day, so only the format can change the text.
    for (const auto& [format, shown] : {std::pair{"dd.mm.yyyy", "17.12.2026"}, std::pair{"mm/dd/yyyy", "12/17/2026"},
                                        std::pair{"mmm dd, yyyy", "Dec 17, 2026"}}) {
        SCOPED_TRACE(format);
        settings().setDateFormat(format);
        TNotesForm notes;
        EXPECT_EQ(notes.DateTimePicker1->text(), QString::fromLatin1(shown));
        EXPECT_EQ(notes.GetNotations(), QStringLiteral("Ship Date=") + QString::fromLatin1(shown));
    }
}

} // namespace
} // namespace bexa
