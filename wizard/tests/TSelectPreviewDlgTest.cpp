#include "wizard/TSelectPreviewDlg.h"
#include "wizard/tests/WizardTestFolder.h"

#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/SettingsWriteGuard.h"
#include "widgets/TUpDown.h"
#include "tests/FileSizeLimit.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace bexa {
namespace {

class SelectPreviewDlgTest : public testsupport::WizardTestFolder {
protected:
    void SetUp() override
    {
        WizardTestFolder::SetUp();
        MessageBoxPort::setResponderForTesting([this](const MessageBoxPort::Message& message) {
            m_messages.push_back(message.text);
            return QMessageBox::Ok;
        });
    }
    void TearDown() override
    {
        MessageBoxPort::setResponderForTesting({});
        WizardTestFolder::TearDown();
    }

    QStringList m_messages;
};

TEST_F(SelectPreviewDlgTest, TheResolutionShowsTheStoredTextAndStepsOnA4Only)
{
    ini().writeString("Printer", "DPI", "300");
    TSelectPreviewDlg dialog;
    EXPECT_EQ(dialog.Edit2->text(), QStringLiteral("300"));
    EXPECT_FALSE(dialog.UpDown1->isEnabled());
    dialog.radioA4->setChecked(true);
    ASSERT_TRUE(dialog.UpDown1->isEnabled());
    dialog.UpDown1->btnUp->click();
    EXPECT_EQ(dialog.Edit2->text(), QStringLiteral("310"));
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
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages.front().startsWith(SettingsWriteGuard::failedText));
    EXPECT_FALSE(ini().readBool("Printer", "A4", false));
}

} // namespace
} // namespace bexa
