/*
 * Exercises the options dialog against real files in a scratch program folder. The fixture writes
 * the two selection lists the dialog loads and answers its message boxes, keeping their texts in
 * m_messages. Tests then set fields, emit the signals a user's action would cause, and finish with
 * bbtnOKClick or reject. Results are read back from the settings file, the list files and
 * PasswordLock rather than from the dialog alone, which separates what is written at once from
 * what waits for OK.
 */
#include "wizard/TOptionsForm.h"
#include "wizard/tests/WizardTestFolder.h"

#include "options/TSelectionListEditor.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/SettingsWriteGuard.h"
#include "records/Money.h"
#include "records/TextList.h"
#include "widgets/TRotate3DLabel.h"
#include "wizard/TRadioGroup.h"
#include "tests/FileSizeLimit.h"
#include "tests/FolderBytes.h"
#include "tests/Patience.h"

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QListWidget>
#include <QPushButton>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace bexa {
namespace {

class TOptionsFormTest : public testsupport::WizardTestFolder {
protected:
    void SetUp() override
    {
        // The base goes first because it creates the program folder that the lists are written
        // into.
        WizardTestFolder::SetUp();
        TextList::write("dueItems.txt", {"DUE ON RECEIPT", "NET 30", "NET 45", "PAID", "NONE"});
        TextList::write("shipItms.txt", {"UPS GROUND"});
        // Answers Yes wherever a Yes button is offered and Ok otherwise, so no box waits for a
        // user and questions are agreed to.
        MessageBoxPort::setResponderForTesting([this](const MessageBoxPort::Message& message) {
            m_messages.push_back(message.text);
            return message.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
    }
    void TearDown() override
    {
        // The responder captures this fixture, so it is removed before the fixture is destroyed.
        MessageBoxPort::setResponderForTesting({});
        WizardTestFolder::TearDown();
    }
    std::vector<QString> m_messages;
};

TEST_F(TOptionsFormTest, EachPageHasItsHelpTopicBesideTheBanner)
{
    TOptionsForm options;
    EXPECT_EQ(options.banner->Caption(), QStringLiteral("BexaWiz 98 Configuration"));
    EXPECT_EQ(options.HelpTopic(), 25);
    const std::vector<std::pair<QString, int>> pages{
        {QStringLiteral("User Data"), 25}, {QStringLiteral("Invoice Form"), 55}, {QStringLiteral("Security"), 23},
        {QStringLiteral("Headings"), 21},  {QStringLiteral("Selections"), 24},   {QStringLiteral("Formats"), 20},
        {QStringLiteral("Special"), 56}};
    for (const auto& [title, topic] : pages) {
        // Pages are found by title, so their order does not matter. A title that is missing leaves
        // the previous page current, and the topic check then fails.
        for (int page = 0; page < options.PageControl1->count(); ++page) {
            if (options.PageControl1->tabText(page) == title)
                options.PageControl1->setCurrentIndex(page);
        }
        EXPECT_EQ(options.HelpTopic(), topic) << title.toStdString();
    }
    // This page holds tabs of its own, and the help topic follows the inner tab: 57 for the first,
    // 22 for the second.
    options.PageControl1->setCurrentWidget(options.PageControl2);
    EXPECT_EQ(options.HelpTopic(), 57) << "Step Actions";
    options.PageControl2->setCurrentIndex(1);
    EXPECT_EQ(options.HelpTopic(), 22) << "Default Values";
}

// The dialog opens wide enough for every page's tab: none hides behind scroll arrows.
TEST_F(TOptionsFormTest, EveryTabIsWholeInSightWhenTheDialogOpens)
{
    TOptionsForm options;
    options.show();
    // Tab rectangles are only meaningful once the window is on screen and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&options, test::patienceMs));
    for (QTabWidget* pages : {options.PageControl1, options.PageControl2}) {
        // The inner tabs sit on a page of the outer control, so that page must be current before
        // they are measured.
        if (pages == options.PageControl2)
            options.PageControl1->setCurrentWidget(options.PageControl2);
        QApplication::processEvents();
        const QTabBar* tabs = pages->tabBar();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            // tabRect is in the tab bar's coordinates, so it is mapped to the tab widget for the
            // first check. The second check compares it with the bar itself, which catches a tab
            // scrolled out of the bar even if it falls inside the widget.
            const QRect shown(tabs->mapTo(pages, tabs->tabRect(tab).topLeft()), tabs->tabRect(tab).size());
            EXPECT_TRUE(pages->rect().contains(shown)) << pages->tabText(tab).toStdString();
            EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(tab))) << pages->tabText(tab).toStdString();
        }
    }
}

TEST_F(TOptionsFormTest, OkWithSettingsThatCannotBeWrittenSaysSoAndStaysOpen)
{
    TOptionsForm options;
    options.companyEdits[0]->setText(QStringLiteral("New Name Co"));
    {
        // A full disk: the settings file cannot grow.
        const test::FileSizeLimit fullDisk(0);
        options.bbtnOKClick();
    }
    // One failed save gives one message, not one for each setting, and the dialog is not accepted,
    // so the user's input is still there to try again.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages.front().startsWith(SettingsWriteGuard::failedText));
    EXPECT_NE(options.result(), QDialog::Accepted);
    EXPECT_NE(ini().readString("Company", "Value", ""), "New Name Co");
}

TEST_F(TOptionsFormTest, BusinessTypeWritesAtOnceAndCancelKeepsIt)
{
    {
        TOptionsForm options;
        // Choosing type 1 stores its presets straight away: the headings \"Hours\" and \"Hourly
        // Rate\" and report format 3. They outlive the reject below, while the company name typed
        // afterwards is dropped.
        emit options.radiogroupBusinessType->Click(1);
        options.companyEdits[0]->setText(QStringLiteral("Not Saved Co"));
        options.reject();
    }
    EXPECT_EQ(ini().readString("editQty", "Value", ""), "Hours");
    EXPECT_EQ(ini().readString("editUnitCost", "Value", ""), "Hourly Rate");
    EXPECT_EQ(ini().readInteger("Report", "Format", -1), 3);
    EXPECT_NE(ini().readString("Company", "Value", ""), "Not Saved Co");
}

TEST_F(TOptionsFormTest, ListEditsReachTheirFilesOnOk)
{
    TOptionsForm options;
    // setCurrentItem does not emit itemClicked, so the signal is sent by hand to act as a mouse
    // click. The text must be in the list, because the first match is taken unchecked.
    auto select = [&](TSelectionListEditor* editor, const QString& text) {
        QListWidgetItem* item = editor->ListBox->findItems(text, Qt::MatchExactly).front();
        editor->ListBox->setCurrentItem(item);
        emit editor->ListBox->itemClicked(item);
    };
    // PAID is a protected term, so its button stays disabled; NET 45 is an ordinary one and can be
    // deleted.
    select(options.dueItems, QStringLiteral("PAID"));
    EXPECT_FALSE(options.dueItems->Button->isEnabled());
    select(options.dueItems, QStringLiteral("NET 45"));
    ASSERT_TRUE(options.dueItems->Button->isEnabled());
    options.dueItems->Button->click();
    options.shipItems->Edit->setText(QStringLiteral("COURIER"));
    // click() does nothing on a disabled button, and setText is not the same as typing, so the
    // button is enabled by hand.
    options.shipItems->Button->setEnabled(true);
    options.shipItems->Button->click();
    // The deletion so far lives in the editor only: the file keeps its five terms until OK, then
    // holds four.
    EXPECT_EQ(TextList::read("dueItems.txt").size(), 5u);
    options.bbtnOKClick();
    EXPECT_EQ(TextList::read("dueItems.txt"),
              (std::vector<std::string>{"DUE ON RECEIPT", "NET 30", "PAID", "NONE"}));
    EXPECT_EQ(TextList::read("shipItms.txt"), (std::vector<std::string>{"UPS GROUND", "COURIER"}));
}

TEST_F(TOptionsFormTest, PasswordSetChangeAndClear)
{
    TOptionsForm options;
    // Runs one password attempt and returns the last message it caused, or an empty string. Older
    // messages are cleared first so that the result belongs to this attempt. Choice 0 turns
    // protection on and choice 1 turns it off.
    const auto accept = [&](int choice, const QString& current, const QString& fresh, const QString& retype) {
        options.radiogroupPassword->SetItemIndex(choice);
        emit options.radiogroupPassword->Click(choice);
        options.editCurrentPassword->setText(current);
        options.editNewPassword->setText(fresh);
        options.editRetypePassword->setText(retype);
        m_messages.clear();
        options.bbtnAcceptClick();
        return m_messages.empty() ? QString() : m_messages.back();
    };
    const PasswordLock lock;
    // \"short\" has five characters, one too few. The attempts with choice 0 pass \"x\" as the
    // current password, and the third still succeeds, because no password is set yet to compare it
    // with.
    EXPECT_EQ(accept(0, QStringLiteral("x"), QStringLiteral("short"), QStringLiteral("short")),
              QStringLiteral("\"New Password\" must have at least 6 digits."));
    // The two entries differ only in the case of the first letter, so the comparison must be
    // case-sensitive.
    EXPECT_EQ(accept(0, QStringLiteral("x"), QStringLiteral("secret1"), QStringLiteral("Secret1")),
              QStringLiteral("\"New Password\" and \"Retype Password\" do not match."));
    EXPECT_FALSE(lock.IsPasswordSet());
    EXPECT_EQ(accept(0, QStringLiteral("x"), QStringLiteral("secret1"), QStringLiteral("secret1")),
              QStringLiteral("Protection ON: Password has been changed."));
    EXPECT_TRUE(lock.Verify(QStringLiteral("secret1")));
    // Turning protection off needs the current password; a wrong one leaves the lock set.
    EXPECT_EQ(accept(1, QStringLiteral("wrong1"), QString(), QString()),
              QStringLiteral("Current password not correct."));
    EXPECT_TRUE(lock.IsPasswordSet());
    EXPECT_EQ(accept(1, QStringLiteral("secret1"), QString(), QString()),
              QStringLiteral("Protection OFF: Password has been changed."));
    EXPECT_FALSE(lock.IsPasswordSet());
    EXPECT_EQ(ini().readInteger("Password", "Off", -1), 1);
}

// The standard shipping cost is refused when it is left and again on OK, which then writes
// nothing.
TEST_F(TOptionsFormTest, AStandardShippingCostNoInvoiceCanHoldIsRefused)
{
    const QString invalid = QStringLiteral("Invalid. Setting Shipping Cost to 0.00");
    const QString tooLarge = QString::fromLatin1(Money::tooLargeText.data(), Money::tooLargeText.size());
    // An empty message marks an accepted value. 21474836.47 passes and 21474837 does not, so the
    // limit lies between them. Huge values of either sign are too large, while nan and inf are
    // reported as invalid.
    const std::pair<const char*, QString> cases[] = {
        {"21474836.47", {}},    {"21474837", tooLarge}, {"1e12", tooLarge}, {"1e30", tooLarge},
        {"-1e30", tooLarge},    {"nan", invalid},       {"inf", invalid},
    };
    for (const auto& [typed, message] : cases) {
        SCOPED_TRACE(typed);
        m_messages.clear();
        TOptionsForm options;
        options.editShipCosts->setText(QString::fromLatin1(typed));
        // setText does not emit editingFinished, so leaving the field is played by hand. A refusal
        // also resets the text to 0.00.
        emit options.editShipCosts->editingFinished();
        if (message.isEmpty()) {
            EXPECT_TRUE(m_messages.empty());
            EXPECT_EQ(options.editShipCosts->text(), QString::fromLatin1(typed));
            continue;
        }
        EXPECT_EQ(m_messages, std::vector<QString>{message});
        EXPECT_EQ(options.editShipCosts->text(), QStringLiteral("0.00"));

        m_messages.clear();
        // The bad value is put back without leaving the field, so this time OK itself has to catch
        // it.
        options.editShipCosts->setText(QString::fromLatin1(typed));
        // Comparing the bytes of the whole folder shows that a refused OK wrote to no file at all,
        // not just that the shipping cost was kept.
        const auto before = test::folderBytes(folder());
        options.bbtnOKClick();
        EXPECT_EQ(m_messages, std::vector<QString>{message});
        EXPECT_NE(options.result(), QDialog::Accepted);
        EXPECT_EQ(test::folderBytes(folder()), before);
    }
}

// A standard shipping cost set here is the standard carrier's charge from now on; an OK
// that changes neither keeps the charge last typed in the wizard.
TEST_F(TOptionsFormTest, TheStandardShippingCostIsTheStandardCarriersCharge)
{
    // The stored default of 0.00 and the carrier's charge of 12.00 differ on purpose. An OK with
    // nothing touched must not copy the 0.00 over the 12.00.
    ini().writeString("DefaultValues", "ShipItems", "UPS GROUND");
    ini().writeString("DefaultValues", "ShipCost", "0.00");
    ini().writeString("Shipping", "UPS GROUND", "12.00");
    {
        TOptionsForm options;
        options.bbtnOKClick();
        ASSERT_EQ(options.result(), QDialog::Accepted);
    }
    EXPECT_EQ(ini().readString("Shipping", "UPS GROUND", ""), "12.00");
    TOptionsForm options;
    options.show();
    options.editShipCosts->setFocus();
    options.editShipCosts->selectAll();
    // The typed text equals the stored one, so comparing values cannot show that the user set it.
    // Real key presses are sent because setText does not count as an edit by the user: it emits no
    // textEdited. The charge then goes from 12.00 to 0.00.
    QTest::keyClicks(options.editShipCosts, QStringLiteral("0.00"));
    options.bbtnOKClick();
    ASSERT_EQ(options.result(), QDialog::Accepted);
    EXPECT_EQ(ini().readString("DefaultValues", "ShipCost", ""), "0.00");
    EXPECT_EQ(ini().readString("Shipping", "UPS GROUND", ""), "0.00");
}

TEST_F(TOptionsFormTest, TheDefaultDepositIsAnUpDownFromZero)
{
    // A negative deposit in the file is shown as 0, and setValue(-5) is held at the minimum in the
    // same way. 7.5 is saved as \"7.5\", without padding zeros.
    ini().writeString("DefaultValues", "Deposit", "-5");
    TOptionsForm options;
    EXPECT_EQ(options.editDeposit->minimum(), 0.0);
    EXPECT_EQ(options.editDeposit->value(), 0.0);
    options.editDeposit->setValue(-5);
    EXPECT_EQ(options.editDeposit->value(), 0.0);
    options.editDeposit->setValue(7.5);
    options.bbtnOKClick();
    EXPECT_EQ(ini().readString("DefaultValues", "Deposit", ""), "7.5");
}

TEST_F(TOptionsFormTest, ClickingTheStatementTypeAlreadyChosenAppliesNoPresets)
{
    // The file already holds type 1 with the user's own heading and format. If the repeated click
    // applied the presets again, \"My Hours\" would become \"Hours\" and format 5 would become 3.
    ini().writeString("Options", "BusinessType", "1");
    ini().writeString("editQty", "Value", "My Hours");
    ini().writeString("Report", "Format", "5");
    {
        TOptionsForm options;
        ASSERT_EQ(options.radiogroupBusinessType->ItemIndex(), 1);
        emit options.radiogroupBusinessType->Click(1);
        EXPECT_EQ(options.headingEdits[0]->text(), QStringLiteral("My Hours"));
        options.reject();
    }
    EXPECT_EQ(ini().readString("editQty", "Value", ""), "My Hours");
    EXPECT_EQ(ini().readInteger("Report", "Format", -1), 5);
}

TEST_F(TOptionsFormTest, ProtectedTermsCannotBeDeletedByTypingThem)
{
    TOptionsForm options;
    TSelectionListEditor* terms = options.dueItems;
    // Selecting the old text first makes the key presses replace it, and the editor sees each one
    // as typing.
    const auto typeInto = [&](const QString& text) {
        terms->Edit->setFocus();
        terms->Edit->selectAll();
        QTest::keyClicks(terms->Edit, text);
    };
    struct Case {
        QString typed;
        QString caption;
        bool enabled;
    };
    // A term in the list offers Delete and a new one offers Add. \"none\" finds NONE, so the
    // lookup ignores case, and the protected PAID and NONE keep Delete disabled.
    const std::vector<Case> cases{{QStringLiteral("PAID"), QStringLiteral("Delete"), false},
                                  {QStringLiteral("none"), QStringLiteral("Delete"), false},
                                  {QStringLiteral("NET 45"), QStringLiteral("Delete"), true},
                                  {QStringLiteral("NET 60"), QStringLiteral("Add"), true}};
    for (const Case& c : cases) {
        typeInto(c.typed);
        EXPECT_EQ(terms->Button->text(), c.caption) << c.typed.toStdString();
        EXPECT_EQ(terms->Button->isEnabled(), c.enabled) << c.typed.toStdString();
    }
    typeInto(QStringLiteral("Paid"));
    // The button is disabled for \"Paid\", so the click has no effect: no question appears and OK
    // writes all five terms back.
    terms->Button->click();
    EXPECT_TRUE(m_messages.empty());
    options.bbtnOKClick();
    EXPECT_EQ(TextList::read("dueItems.txt"),
              (std::vector<std::string>{"DUE ON RECEIPT", "NET 30", "NET 45", "PAID", "NONE"}));
}

TEST_F(TOptionsFormTest, PasswordFieldsFollowTheOutcome)
{
    // The password is stored before the dialog is built, so the dialog opens with protection
    // already on.
    PasswordLock().Store(QStringLiteral("secret1"));
    TOptionsForm options;
    options.show();
    options.radiogroupPassword->SetItemIndex(1);
    emit options.radiogroupPassword->Click(1);
    // Turning protection off asks for the current password only, so the field for a new one is
    // closed.
    EXPECT_FALSE(options.editNewPassword->isEnabled());
    options.editCurrentPassword->setText(QStringLiteral("wrong1"));
    options.bbtnAcceptClick();
    EXPECT_EQ(m_messages.back(), QStringLiteral("Current password not correct."));
    // After a wrong password the choice falls back to 0, protection on, and the new password
    // fields open again to match it.
    EXPECT_EQ(options.radiogroupPassword->ItemIndex(), 0);
    EXPECT_TRUE(options.editNewPassword->isEnabled()) << "Protection ON takes a new password";
    EXPECT_TRUE(options.editRetypePassword->isEnabled());
    options.editCurrentPassword->setText(QStringLiteral("secret1"));
    options.editNewPassword->setText(QStringLiteral("secret2"));
    options.editRetypePassword->setText(QStringLiteral("secret2"));
    options.bbtnAcceptClick();
    EXPECT_EQ(m_messages.back(), QStringLiteral("Protection ON: Password has been changed."));
    // A successful change disables the Accept button, so the same entry cannot be sent twice.
    EXPECT_FALSE(options.bbtnAccept->isEnabled());
    PasswordLock().Clear();
}

// A password change keeps the dialog open: what was typed on the other pages is saved by OK
// afterwards, or dropped by Cancel.
TEST_F(TOptionsFormTest, APasswordChangeLeavesTheOtherPagesToOkOrCancel)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        ini().writeString("Company", "Value", "My Company, Inc.");
        TOptionsForm options;
        options.show();
        options.companyEdits[0]->setText(QStringLiteral("My Company, Inc. Ltd"));
        options.radiogroupPassword->SetItemIndex(0);
        emit options.radiogroupPassword->Click(0);
        options.editNewPassword->setText(QStringLiteral("secret1"));
        options.editRetypePassword->setText(QStringLiteral("secret1"));
        options.bbtnAcceptClick();
        EXPECT_EQ(m_messages.back(), QStringLiteral("Protection ON: Password has been changed."));
        EXPECT_TRUE(PasswordLock().Verify(QStringLiteral("secret1")));
        EXPECT_TRUE(options.isVisible());
        // 0 is also the result of a rejected dialog, so the visibility check above is what shows
        // that the dialog is still open.
        EXPECT_EQ(options.result(), 0);
        if (ok)
            options.bbtnOKClick();
        else
            options.reject();
        EXPECT_FALSE(options.isVisible());
        EXPECT_EQ(ini().readString("Company", "Value", ""), ok ? "My Company, Inc. Ltd" : "My Company, Inc.");
        // Neither pass types a current password, so the second one has to start with no password
        // set.
        PasswordLock().Clear();
    }
}

TEST_F(TOptionsFormTest, StartingNumberBelowTheLastOrWithoutSuccessorIsRefused)
{
    ini().writeString("Formats", "LastInvoice", "101");
    // A null message marks an accepted number. With 101 as the last invoice, 50 is too low.
    // 9223372036854775807 is the largest signed 64-bit integer and has no successor, so the
    // highest number allowed is one less.
    const std::pair<const char*, const char*> cases[] = {
        {"50", "Cannot use an Invoice Number less than 101."},
        {"5x", "Serial Invoice Numbers must be integers."},
        {"9223372036854775807", "Serial Invoice Numbers cannot be greater than 9223372036854775806."},
        {"9223372036854775806", nullptr},
        {"150", nullptr}};
    for (const auto& [typed, message] : cases) {
        m_messages.clear();
        TOptionsForm options;
        options.editStartingInvoiceNumber->setText(QString::fromLatin1(typed));
        emit options.editStartingInvoiceNumber->editingFinished();
        if (message) {
            ASSERT_FALSE(m_messages.empty()) << typed;
            EXPECT_EQ(m_messages.back(), QString::fromLatin1(message));
            // A refused entry goes back to the last number, 101, rather than to an empty field.
            EXPECT_EQ(options.editStartingInvoiceNumber->text(), QStringLiteral("101"));
        } else {
            EXPECT_TRUE(m_messages.empty()) << typed;
            EXPECT_EQ(options.editStartingInvoiceNumber->text(), QString::fromLatin1(typed));
        }
    }
}

TEST_F(TOptionsFormTest, GroupsCarryTheirCaptionsAndTheStartingNumberShowsOnlyForSerials)
{
    ini().writeString("Formats", "SerialInvoices", "0");
    TOptionsForm options;
    QStringList captions;
    // Titles are gathered from every group box and compared whole, including the spaces at both
    // ends. Their order is not checked, and further groups would not fail the test.
    for (const QGroupBox* group : options.findChildren<QGroupBox*>())
        captions << group->title();
    for (const char* caption :
         {" My Company Information ", " Invoice Defaults ", " Print Aliases ", " Password Security Modifications ",
          " Product (Service) Aliases ", " Use Serial Invoice Number Format ", " Replace Wizard Step With Default ",
          " Messages ", " Tax (or Interest) Names ", " Select Lists ", " Standard Costs ",
          " Translate Strings to Customer's Language ", " Unit Cost Format (for costs less than $0.01) "})
        EXPECT_TRUE(captions.contains(QLatin1String(caption))) << caption;
    options.show();
    // isVisible is false for everything on a page that is not current, so the page is shown first.
    // Otherwise the check for a hidden field would pass for the wrong reason.
    options.PageControl1->setCurrentIndex(5);
    EXPECT_FALSE(options.editStartingInvoiceNumber->isVisible());
    options.radiobtnSerialInvoices->click();
    EXPECT_TRUE(options.editStartingInvoiceNumber->isVisible());
}

TEST_F(TOptionsFormTest, AMissingListIsReportedByItsFile)
{
    // SetUp has written the list, so it is removed before the dialog is built; the constructor
    // alone must give the one message.
    std::filesystem::remove(folder() / "shipItms.txt");
    TOptionsForm options;
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages.front().contains(QStringLiteral("shipItms.txt"))) << m_messages.front().toStdString();
}

} // namespace
} // namespace bexa
