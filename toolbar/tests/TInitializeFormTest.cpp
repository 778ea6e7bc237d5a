/*
 * Drives the first-time setup through its own fields and buttons and checks what it shows, what it
 * refuses and what Finish stores. Results are read back from the settings file, from the list
 * files dueItems.txt and shipItms.txt, and, for the mail server, from QSettings. List edits stay
 * in the form until Finish, while an accepted password is stored at once. A MessageRecorder has to
 * exist before the form, because the form brings up a message while it is built, and stored values
 * a test relies on are written before that too.
 */
#include "options/TSelectionListEditor.h"
#include "records/Money.h"
#include "records/TextList.h"
#include "toolbar/TForm_Splash.h"
#include "toolbar/TInitializeForm.h"
#include "tests/FolderBytes.h"
#include "toolbar/tests/ToolbarTestFolder.h"
#include "widgets/MailServerStore.h"
#include "widgets/PasswordLock.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace bexa {
namespace {

using testsupport::MessageRecorder;

class SetupTest : public testsupport::ToolbarTestFolder {
protected:
    void SetUp() override
    {
        // The base class comes first, since the two lists go into the folder it provides.
        ToolbarTestFolder::SetUp();
        TextList::write(folder() / "dueItems.txt", {"DUE ON RECEIPT", "NET 30", "PAID"});
        TextList::write(folder() / "shipItms.txt", {"FEDERAL EXPRESS", "UPS"});
    }

    // Clicks Next pageCount - 2 times, one fewer than it takes to reach the last index.
    // NavigationReachesFinishOnTheSecurityPage finds the form on index 7 afterwards, with Next
    // disabled and Finish enabled.
    static void nextToLastPage(TInitializeForm& form)
    {
        for (int page = 1; page < TInitializeForm::pageCount - 1; ++page)
            form.btnNext->click();
    }
};

TEST_F(SetupTest, ScreenshotOfEveryPage)
{
    MessageRecorder messages;
    TInitializeForm form;
    form.show();
    QTest::qWait(20);
    for (int page = 0; page < TInitializeForm::pageCount; ++page) {
        form.PageControl1->setCurrentIndex(page);
        QTest::qWait(10);
        // The pictures are counted from 1 and the pages from 0, so index 0 is saved as
        // setup-page-1.
        saveScreenshot(form, "setup-page-" + std::to_string(page + 1));
    }
    EXPECT_EQ(messages.texts().value(0), TInitializeForm::pleaseSetupText);
}

TEST_F(SetupTest, EveryFieldOfEveryPageHasItsFullHeight)
{
    MessageRecorder messages;
    TInitializeForm form;
    form.show();
    // The heights mean something only after the window has been shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (int page = 0; page < TInitializeForm::pageCount; ++page) {
        form.PageControl1->setCurrentIndex(page);
        for (const QWidget* field : form.PageControl1->currentWidget()->findChildren<QWidget*>()) {
            // A spin box's or combo box's own editor is measured with its box.
            const bool part = qobject_cast<const QAbstractSpinBox*>(field->parentWidget())
                              || qobject_cast<const QComboBox*>(field->parentWidget());
            // Fields that are hidden are left out, as they need not have been laid out.
            if (field->isVisible() && !part && (qobject_cast<const QLineEdit*>(field) || qobject_cast<const QComboBox*>(field)
                                       || qobject_cast<const QSpinBox*>(field) || qobject_cast<const QLabel*>(field))) {
                // A field lower than its minimum size hint would cut off its text.
                EXPECT_GE(field->height(), field->minimumSizeHint().height())
                    << "page " << page + 1 << ": " << field->objectName().toStdString() << " "
                    << field->metaObject()->className();
            }
        }
    }
}

TEST_F(SetupTest, NavigationReachesFinishOnTheSecurityPage)
{
    MessageRecorder messages;
    TInitializeForm form;
    EXPECT_FALSE(form.btnBack->isEnabled());
    EXPECT_FALSE(form.bbtnFinish->isEnabled());
    nextToLastPage(form);
    EXPECT_EQ(form.PageControl1->currentIndex(), 7);
    EXPECT_TRUE(form.bbtnFinish->isEnabled());
    EXPECT_FALSE(form.btnNext->isEnabled());
    form.btnBack->click();
    EXPECT_EQ(form.PageControl1->currentIndex(), 6);
    EXPECT_TRUE(form.btnNext->isEnabled());
}

TEST_F(SetupTest, OpeningChangesNoDateFormatAndKeepsAStrangeRegion)
{
    // Stored before the form is built: a date format the form knows, a region it does not know and
    // a deposit of 0. Opening the form must not put its own defaults in their place.
    settings().writeString("Formats", "Date", "mmm dd, yyyy");
    settings().writeString("Formats", "Region", "Atlantis");
    settings().writeString("DefaultValues", "Deposit", "0");
    MessageRecorder messages;
    TInitializeForm form;
    form.show();
    QTest::qWait(10);
    EXPECT_EQ(form.dateFormatItems->checkedId(), 2);
    EXPECT_EQ(settings().readString("Formats", "Date", ""), "mmm dd, yyyy");
    // -1 means that no button is checked. An unknown region selects none, and Finish must then
    // leave the stored name alone instead of writing a choice nobody made.
    EXPECT_EQ(form.radiogroupRegional->checkedId(), -1);
    // A stored 0 is a value of its own and must not be taken for a missing one.
    EXPECT_EQ(form.editDeposit->value(), 0);
    nextToLastPage(form);
    form.bbtnFinish->click();
    EXPECT_EQ(settings().readString("Formats", "Region", ""), "Atlantis");
    EXPECT_EQ(settings().readString("DefaultValues", "Deposit", ""), "0");
    EXPECT_EQ(settings().readString("Company", "Modified", ""), "1");
}

TEST_F(SetupTest, ProtectedTermWarnsAndCannotBeAdded)
{
    MessageRecorder messages;
    TInitializeForm form;
    form.show();
    QTest::qWait(10);
    // Setting the text is enough to bring up the warning and disable the button, without any
    // click.
    form.dueItems->Edit->setText(QStringLiteral("PAID"));
    EXPECT_FALSE(form.dueItems->Button->isEnabled());
    EXPECT_EQ(messages.texts().back(), QStringLiteral("This term cannot be deleted."));
    form.dueItems->Edit->setText(QStringLiteral("NET 60"));
    EXPECT_TRUE(form.dueItems->Button->isEnabled());
    form.dueItems->Button->click();
    // Three terms come from SetUp, and NET 60 is the fourth. PAID was not added a second time.
    EXPECT_EQ(form.dueItems->ListBox->count(), 4);
}

TEST_F(SetupTest, TheTermStaysWhenTheWarningCloses)
{
    MessageRecorder messages;
    TInitializeForm form;
    form.show();
    QTest::qWait(10);
    form.dueItems->Edit->setText(QStringLiteral("PAID"));
    ASSERT_EQ(messages.texts().back(), QStringLiteral("This term cannot be deleted."));
    // When a message box closes, its parent window becomes active again and the field gets the
    // focus back with this reason. The recorder opens no real box, so the event is sent by hand,
    // and the field must not drop its text on it.
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(form.dueItems->Edit, &back);
    EXPECT_EQ(form.dueItems->Edit->text(), QStringLiteral("PAID"));
}

TEST_F(SetupTest, DeleteAsksForTheClickedEntry)
{
    MessageRecorder messages(QMessageBox::Yes);
    TInitializeForm form;
    form.show();
    QTest::qWait(10);
    form.shipItems->ListBox->setCurrentRow(0);
    // setCurrentRow does not emit itemClicked, so the test emits it as a mouse click would. The
    // click is what turns the button into Delete.
    emit form.shipItems->ListBox->itemClicked(form.shipItems->ListBox->item(0));
    EXPECT_EQ(form.shipItems->Button->text(), QStringLiteral("Delete"));
    form.shipItems->Button->click();
    EXPECT_EQ(messages.texts().back(), QStringLiteral("Delete FEDERAL EXPRESS"));
    EXPECT_EQ(form.shipItems->ListBox->count(), 1);
    // The file changes only on Finish.
    EXPECT_EQ(TextList::read(folder() / "shipItms.txt").size(), 2u);
}

TEST_F(SetupTest, ListEditsSurviveAnotherActivation)
{
    MessageRecorder messages;
    TInitializeForm form;
    form.show();
    QTest::qWait(10);
    form.shipItems->Edit->setText(QStringLiteral("DHL"));
    form.shipItems->Button->click();
    // Hiding and showing activates the form a second time. Reading the lists again at that point
    // would lose DHL, since the file still holds two entries.
    form.hide();
    form.show();
    QTest::qWait(10);
    EXPECT_EQ(form.shipItems->ListBox->count(), 3);
    nextToLastPage(form);
    form.bbtnFinish->click();
    // The new entry goes to the end and the order of the others stays.
    EXPECT_EQ(TextList::read(folder() / "shipItms.txt"),
              (std::vector<std::string>{"FEDERAL EXPRESS", "UPS", "DHL"}));
}

TEST_F(SetupTest, DefaultTermAndCarrierOfferTheListsAsEdited)
{
    MessageRecorder messages;
    TInitializeForm form;
    form.show();
    QTest::qWait(10);
    // Filling a combo box anew can lose its selection, so the choice from before the edits is kept
    // for the comparison at the end.
    const QString carrier = form.comboShipItems->currentText();
    for (int page = 0; page < 3; ++page)
        form.btnNext->click();
    // The edits are made three pages on and the default choices are read two pages later, so
    // moving on has to carry the edits into the combo boxes.
    form.shipItems->Edit->setText(QStringLiteral("DHL"));
    form.shipItems->Button->click();
    form.dueItems->Edit->setText(QStringLiteral("NET 60"));
    form.dueItems->Button->click();
    form.btnNext->click();
    form.btnNext->click();
    EXPECT_NE(form.comboShipItems->findText(QStringLiteral("DHL")), -1);
    EXPECT_NE(form.comboDueItems->findText(QStringLiteral("NET 60")), -1);
    EXPECT_EQ(form.comboShipItems->currentText(), carrier) << "the chosen carrier stays chosen";
}

TEST_F(SetupTest, UnreadableListIsNeverSavedOver)
{
    std::filesystem::remove(folder() / "dueItems.txt");
    // A folder in place of the list cannot be read as a file. Finish must not take the empty list
    // on the screen for the user's wish and write over what is there.
    std::filesystem::create_directory(folder() / "dueItems.txt");
    std::filesystem::remove(folder() / "shipItms.txt");
    MessageRecorder messages;
    TInitializeForm form;
    form.show();
    QTest::qWait(10);
    EXPECT_EQ(form.dueItems->ListBox->count(), 0);
    // One unreadable list does not keep the other fields from being filled.
    EXPECT_EQ(form.editQty->text(), QStringLiteral("Qty"));
    nextToLastPage(form);
    form.bbtnFinish->click();
    EXPECT_TRUE(std::filesystem::is_directory(folder() / "dueItems.txt"));
    // A missing list the user left empty is not written either.
    EXPECT_FALSE(std::filesystem::exists(folder() / "shipItms.txt"));
    // With no carrier list to choose from, the stored default is still FEDERAL EXPRESS.
    EXPECT_EQ(settings().readString("DefaultValues", "ShipItems", ""), "FEDERAL EXPRESS");
}

TEST_F(SetupTest, StartingNumberBelowTheLastIsRefused)
{
    // The lowest number accepted is the last one used, here 101, and the highest is one below the
    // largest signed 64-bit value. A refused entry puts 101 back into the field.
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {{"50", "Cannot use an Invoice Number less than 101."},
                 {"5x", "Serial Invoice Numbers must be integers."},
                 {"9223372036854775807", "Serial Invoice Numbers cannot be greater than 9223372036854775806."},
                 {"150", nullptr}};
    settings().writeString("Formats", "LastInvoice", "101");
    for (const auto& c : cases) {
        MessageRecorder messages;
        TInitializeForm form;
        form.editStartingInvoiceNumber->setText(QString::fromLatin1(c.typed));
        // Setting the text moves no focus, so the handler for leaving the field is called
        // directly.
        form.editStartingInvoiceNumberExit();
        if (c.message) {
            EXPECT_EQ(messages.texts().back(), QString::fromLatin1(c.message));
            EXPECT_EQ(form.editStartingInvoiceNumber->text(), QStringLiteral("101"));
        } else {
            // The one message is the form's own from its construction, so 150 was accepted without
            // comment.
            EXPECT_EQ(messages.texts().size(), 1) << c.typed;
            EXPECT_EQ(form.editStartingInvoiceNumber->text(), QString::fromLatin1(c.typed));
        }
    }
}

TEST_F(SetupTest, AShippingCostThatIsNoNumberOrTooLargeBecomesZero)
{
    const QString invalid = QStringLiteral("Invalid. Setting Shipping Cost to 0.00");
    const QString tooLarge = QString::fromLatin1(Money::tooLargeText.data(), Money::tooLargeText.size());
    // The limit lies between 21474836.47, which is kept, and 21474837, which is refused.
    // 21474836.47 is 2147483647 hundredths, the largest signed 32-bit value. A number beyond the
    // limit gets its own message on either side of zero, while nan and inf count as no number.
    const struct {
        const char* typed;
        const char* kept;
        QString message;
    } cases[] = {{"12.50", "12.50", {}},      {"12,50x", "0.00", invalid},         {"", "0.00", invalid},
                 {"$5", "0.00", invalid},     {"21474836.47", "21474836.47", {}}, {"21474837", "0.00", tooLarge},
                 {"1e12", "0.00", tooLarge},  {"1e30", "0.00", tooLarge},          {"-1e30", "0.00", tooLarge},
                 {"nan", "0.00", invalid},    {"inf", "0.00", invalid}};
    for (const auto& c : cases) {
        MessageRecorder messages;
        TInitializeForm form;
        form.editShipCosts->setText(QString::fromLatin1(c.typed));
        form.editShipCostsExit();
        EXPECT_EQ(form.editShipCosts->text(), QString::fromLatin1(c.kept)) << c.typed;
        const bool refused = !c.message.isEmpty();
        // The form's own message at construction is the first, and a refusal adds exactly one
        // more.
        EXPECT_EQ(messages.texts().size(), refused ? 2 : 1) << c.typed;
        if (refused) {
            EXPECT_EQ(messages.texts().back(), c.message) << c.typed;
        }
    }
}

// Finish may be clicked with the cost still in its field: nothing is written then.
TEST_F(SetupTest, FinishWithATooLargeShippingCostWritesNothing)
{
    MessageRecorder messages;
    TInitializeForm form;
    nextToLastPage(form);
    // The cost is entered after the page changes and the exit handler is not called, so Finish is
    // the first to check it.
    form.editShipCosts->setText(QStringLiteral("1e30"));
    // Taken after the form is built, so the comparison shows only what the click on Finish writes.
    const auto before = test::folderBytes(folder());
    form.bbtnFinish->click();
    EXPECT_EQ(messages.texts().back(), QString::fromLatin1(Money::tooLargeText.data(), Money::tooLargeText.size()));
    EXPECT_EQ(test::folderBytes(folder()), before);
    // The bad cost is replaced in the field and the form is not accepted, so the user can look at
    // the new value and click Finish again.
    EXPECT_EQ(form.editShipCosts->text(), QStringLiteral("0.00"));
    EXPECT_NE(form.result(), QDialog::Accepted);
}

TEST_F(SetupTest, AcceptedPasswordKeepsTheSetupOpenForFinish)
{
    MessageRecorder messages;
    TInitializeForm form;
    form.show();
    nextToLastPage(form);
    // Button 0 turns the protection on and button 1 turns it off.
    form.radiogroupPassword->button(0)->click();
    form.editNewPassword->setText(QStringLiteral("secret1"));
    form.editRetypePassword->setText(QStringLiteral("secret1"));
    form.bbtnAcceptClick();
    EXPECT_EQ(messages.texts().back(), QStringLiteral("Protection ON: Password has been changed."));
    EXPECT_TRUE(form.isVisible());
    // Checked before Finish is clicked: Accept itself stores the password. The second line makes
    // sure that Verify does not simply pass any text.
    EXPECT_TRUE(PasswordLock(settingsFile()).Verify(QStringLiteral("secret1")));
    EXPECT_FALSE(PasswordLock(settingsFile()).Verify(QStringLiteral("secret2")));
    EXPECT_EQ(settings().readString("Password", "Off", ""), "0");
    form.bbtnFinish->click();
    EXPECT_EQ(settings().readString("Company", "Modified", ""), "1");

    // Messages from here on go to the new recorder. It is declared before the second form, so it
    // also catches that form's first message.
    MessageRecorder second;
    TInitializeForm again;
    again.radiogroupPassword->button(1)->click();
    again.editCurrentPassword->setText(QStringLiteral("wrong!"));
    again.bbtnAcceptClick();
    EXPECT_EQ(second.texts().back(), QStringLiteral("Current password not correct."));
    // The protection was not turned off, so the selection goes back to on.
    EXPECT_EQ(again.radiogroupPassword->checkedId(), 0);
}

TEST_F(SetupTest, FinishWritesTheMailServerTheMailerUses)
{
    // The mailer's settings are kept in the user's QSettings, outside the program folder, so the
    // fixture does not separate them. They are removed before the test and again at its end.
    QSettings(QStringLiteral("HLV"), QStringLiteral("BexaMailer 98")).remove(QStringLiteral("Mailer Form"));
    {
        MessageRecorder messages;
        TInitializeForm form;
        EXPECT_EQ(form.cboxMailSecurity->currentText(), QStringLiteral("STARTTLS"));
        EXPECT_EQ(form.editMailPort->text(), QStringLiteral("587"));
        // The handler is called directly because the button is disabled on the first page, where a
        // click would do nothing.
        form.bbtnFinishClick();
        // No server named: the mailer's settings stay untouched.
        EXPECT_TRUE(MailServerStore::read().server.isEmpty());
    }
    MessageRecorder messages;
    TInitializeForm form;
    form.editMailServer->setText(QStringLiteral("smtp.example.com"));
    form.cboxMailSecurity->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which reports a choice by the user. The signal is
    // what moves the port from 587 to 465, so it is emitted by hand.
    emit form.cboxMailSecurity->activated(1);
    EXPECT_EQ(form.editMailPort->text(), QStringLiteral("465"));
    form.editMailUser->setText(QStringLiteral("seller@example.com"));
    form.bbtnFinishClick();
    const MailServerFields stored = MailServerStore::read();
    EXPECT_EQ(stored.server, QStringLiteral("smtp.example.com"));
    EXPECT_EQ(stored.security, QStringLiteral("TLS"));
    EXPECT_EQ(stored.port, QStringLiteral("465"));
    EXPECT_EQ(stored.user, QStringLiteral("seller@example.com"));
    QSettings(QStringLiteral("HLV"), QStringLiteral("BexaMailer 98")).remove(QStringLiteral("Mailer Form"));
}

TEST_F(SetupTest, SecurityControlsFollowWhetherAPasswordExists)
{
    // Gathers the five controls into one value, so each step below compares the whole page and not
    // just the control that was touched.
    const auto state = [](TInitializeForm& form) {
        return std::array{form.radiogroupPassword->checkedId() == 0, form.editCurrentPassword->isEnabled(),
                          form.editNewPassword->isEnabled(), form.editRetypePassword->isEnabled(),
                          form.bbtnAccept->isEnabled()};
    };
    using State = std::array<bool, 5>; // on, current, new, retype, accept
    MessageRecorder messages;
    TInitializeForm form;
    nextToLastPage(form);
    EXPECT_EQ(state(form), (State{false, false, false, false, false})) << "no password yet";
    form.radiogroupPassword->button(0)->click();
    // With no password stored there is nothing to confirm, so the field for the current one stays
    // disabled while the new ones open.
    EXPECT_EQ(state(form), (State{true, false, true, true, true}));
    form.editNewPassword->setText(QStringLiteral("secret1"));
    form.editRetypePassword->setText(QStringLiteral("secret1"));
    form.bbtnAccept->click();
    EXPECT_EQ(state(form), (State{true, true, true, true, false})) << "a change needs the current password";
    form.editCurrentPassword->setText(QStringLiteral("secret1"));
    EXPECT_TRUE(form.bbtnAccept->isEnabled());

    MessageRecorder second;
    TInitializeForm again;
    // A new form takes this state from the stored password as soon as it is built, without a visit
    // to the page.
    EXPECT_EQ(state(again), (State{true, true, true, true, false})) << "a password is set";
}

TEST_F(SetupTest, TheStepBoxesExplainOnceAndTheNumberBoxSaysWhatItHolds)
{
    MessageRecorder messages;
    TInitializeForm form;
    form.show();
    for (QCheckBox* box : form.cbStep)
        box->click();
    // Every box is clicked, but the explanation may come only with the first. Its caption tells it
    // from the other messages.
    int explained = 0;
    for (const MessageBoxPort::Message& message : messages.messages)
        explained += message.caption == QStringLiteral("Kill Step");
    EXPECT_EQ(explained, 1);
    EXPECT_FALSE(TInitializeForm::killStepText.contains("convienient"));
    bool labelled = false;
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        EXPECT_FALSE(label->text().contains("identifer")) << label->text().toStdString();
        // One label is enough, but it has to be tied to the number field as its buddy and carry
        // the text.
        labelled |= label->buddy() == form.editStartingInvoiceNumber &&
                    label->text().contains("Last Invoice Number Used");
    }
    EXPECT_TRUE(labelled);
}

TEST_F(SetupTest, FinishedDefaultsAreNoEditForTheWizardToWarnAbout)
{
    MessageRecorder messages;
    TInitializeForm form;
    form.show();
    form.editShipCosts->setFocus();
    // Real key presses, because setText does not emit textEdited, the signal that marks a change
    // made by the user.
    QTest::keyClicks(form.editShipCosts, QStringLiteral("5"));
    nextToLastPage(form);
    form.bbtnFinish->click();
    EXPECT_EQ(settings().readString("Company", "Modified", ""), "1");
    // A missing key passes as well as a stored 0. Only a 1 would make the finished defaults look
    // like an edit.
    EXPECT_NE(settings().readString("Defaults", "Modified", "0"), "1");
}

// The charge answered is what the wizard offers for the standard carrier, not the one the
// installation brought.
TEST_F(SetupTest, TheShippingAnswerIsTheStandardCarriersCharge)
{
    // Stands for the charge that came with the installation, under the carrier Finish will store
    // as the default.
    settings().writeString("Shipping", "FEDERAL EXPRESS", "12.00");
    MessageRecorder messages;
    TInitializeForm form;
    form.show();
    form.editShipCosts->setText(QStringLiteral("0.00"));
    nextToLastPage(form);
    form.bbtnFinish->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(settings().readString("DefaultValues", "ShipItems", ""), "FEDERAL EXPRESS");
    // The 12.00 has been replaced, so an answer of 0.00 counts as an answer and not as an empty
    // field.
    EXPECT_EQ(settings().readString("Shipping", "FEDERAL EXPRESS", ""), "0.00");
}

TEST_F(SetupTest, NotNowWritesNothingOfFinish)
{
    MessageRecorder messages(QMessageBox::Ok);
    TInitializeForm form;
    form.show();
    form.editCompanyName->setText(QStringLiteral("Acme"));
    form.BitBtn2->click();
    EXPECT_EQ(messages.messages.back().caption, QStringLiteral("Maybe Later"));
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // The keys must be absent, not merely empty or 0, although a company name had been typed.
    EXPECT_FALSE(settings().valueExists("Company", "Value"));
    EXPECT_FALSE(settings().valueExists("Company", "Modified"));
}

TEST_F(SetupTest, SplashScreenshot)
{
    // The pictures travel inside every program that links the windows.
    for (const char* picture : {"splash", "banner", "setup"})
        EXPECT_FALSE(QImage(QStringLiteral(":/toolbar/pictures/%1.jpg").arg(QLatin1String(picture))).isNull())
            << picture;
    TForm_Splash splash(12);
    splash.show();
    QTest::qWait(20);
    EXPECT_EQ(splash.Label1->text(), QStringLiteral("Loading BexaWiz 98..."));
    saveScreenshot(splash, "splash");
    // Without a position the click goes to the middle of the window, so no particular control has
    // to be hit to close the splash.
    QTest::mouseClick(&splash, Qt::LeftButton);
    EXPECT_EQ(splash.result(), QDialog::Accepted);
}

} // namespace
} // namespace bexa
