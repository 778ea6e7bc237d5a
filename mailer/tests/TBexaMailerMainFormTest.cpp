/*
 * Drives the whole mailer window through its own widgets and handlers against log files in a test
 * folder, with nobody at the screen. A typical test names a log in the log box, loads its
 * invoices, renders one with the view handler, fills in addresses and server, and then sends; each
 * step builds on the one before. Message boxes and password questions are answered by responders
 * the tests install, which can also record what was shown. Sending goes on in the event loop after
 * the click returns, so a result is judged only once isSending has turned false.
 */
#include "logs/tests/FixtureLogs.h"
#include "mail/tests/FakeSmtpServer.h"
#include "mailer/TBexaMailerMainForm.h"
#include "mailer/tests/MailerWindowTest.h"
#include "platform/core/IniFile.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/tests/EmptyUserSettings.h"
#include "platform/gui/tests/SlotFailureCheck.h"
#include "platform/gui/WindowStateStore.h"
#include "records/DataFile.h"
#include "records/SettingsCatalogue.h"
#include "report/TProgressForm.h"
#include "tests/Patience.h"
#include "widgets/MailLogin.h"
#include "widgets/TPasswordForm.h"
#include "widgets/TTransparentButton.h"

#include <QComboBox>
#include <QLabel>
#include <QAction>
#include <QMenu>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTabWidget>
#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>

namespace bexa {
namespace {

TEST_F(MailerWindowTest, TheFirstStartOpensInTheMiddleOfTheScreen)
{
    // Must exist before the form is built, since a stored window position would otherwise decide
    // where it opens.
    const testsupport::EmptyUserSettings empty;
    const TBexaMailerMainForm form;
    EXPECT_LE(testsupport::distanceFromScreenCentre(form), 1);
}

TEST_F(MailerWindowTest, LoadAllListsEachInvoiceOnceWithoutVoidedAndRendersTheChosenOne)
{
    TBexaMailerMainForm form;
    form.SelectInvoiceTab->OvcComboBoxEdit->setEditText(QString::fromStdString(folder.file("12-1998.bwl").string()));
    form.GetAllInvoices();
    const std::vector<QString> numbers = listed(form);
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), QStringLiteral("A-1003")), 0) << "voided is listed";
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), QStringLiteral("A-1001")), 1);
    // Loading already chooses the first entry and names it in the body's tool tip, but nothing is
    // rendered yet, so the body cannot be sent until btnViewClick has run.
    ASSERT_TRUE(form.SelectInvoiceTab->loadedInvoice());
    EXPECT_EQ(form.SelectInvoiceTab->loadedInvoice()->record.InvoiceNumber, numbers.front().toStdString());
    EXPECT_EQ(form.ViewInvoiceTab->memoInvoiceBody->toolTip(), QStringLiteral("Invoice Number ") + numbers.front() + QLatin1Char('.'));
    EXPECT_FALSE(form.bodyIsSendable());

    form.btnViewClick();
    EXPECT_TRUE(form.bodyIsSendable());
    EXPECT_EQ(form.ViewInvoiceTab->memoInvoiceBody->toPlainText().split(QLatin1Char('\n')).constFirst(), QStringLiteral("Bexa Shop"));

    // Choosing another entry clears the body and the address until it is rendered.
    form.SelectInvoiceTab->cboxLoadedInvoice->setCurrentIndex(1);
    form.cboxLoadedInvoiceChange(true);
    EXPECT_FALSE(form.bodyIsSendable());
    EXPECT_TRUE(form.ViewInvoiceTab->memoInvoiceBody->toPlainText().isEmpty());
    EXPECT_TRUE(form.AddressEmailTab->editBillEmailAddress->text().isEmpty());
}

TEST_F(MailerWindowTest, AMenuOpenedOverAnEditedBodyChecksTheCompanyNameOnlyWhenTheBodyIsLeft)
{
    TBexaMailerMainForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.SelectInvoiceTab->OvcComboBoxEdit->setEditText(QString::fromStdString(folder.file("12-1998.bwl").string()));
    form.GetAllInvoices();
    form.btnViewClick();
    ASSERT_TRUE(form.bodyIsSendable());
    form.ViewInvoiceTab->memoInvoiceBody->setFocus();
    ASSERT_TRUE(form.ViewInvoiceTab->memoInvoiceBody->hasFocus());
    form.ViewInvoiceTab->memoInvoiceBody->moveCursor(QTextCursor::Start);
    // Turns the first line into XXBexa Shop, an edit that the check on leaving the body must find
    // wrong.
    QTest::keyClicks(form.ViewInvoiceTab->memoInvoiceBody, QStringLiteral("XX"));
    messages.clear();

    // Alt+S opens the Search menu: a message box run inside that key's handling once
    // crashed the menu bar.
    QTest::keyClick(form.ViewInvoiceTab->memoInvoiceBody, Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() != nullptr, test::patienceMs);
    // The first Escape closes the popup and the second leaves the menu bar. Pending events are
    // then handled, so that a box raised late would be recorded before the check.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    // The streamed text is evaluated only when the check fails, and then there is a front message
    // to read.
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();

    // Now the focus really leaves the body. The box may come later than the focus change, hence
    // the retrying compare; afterwards the first line must read Bexa Shop again.
    form.SelectInvoiceTab->OvcComboBoxEdit->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(messages.size(), std::size_t{1}, test::patienceMs);
    EXPECT_EQ(messages.front(), QStringLiteral("Incorrect Company Name."));
    EXPECT_EQ(form.ViewInvoiceTab->memoInvoiceBody->toPlainText().split(QLatin1Char('\n')).constFirst(), QStringLiteral("Bexa Shop"));
}

TEST_F(MailerWindowTest, OpeningFailuresSayWhatIsWrong)
{
    struct Case {
        std::string file;
        QString message;
        // A name that names no file changes nothing: the open log stays open.
        bool stillOpen;
    };
    // Each file fails for a different reason: lonely.bwl is a complete log without its item file,
    // while short.bwl does have an item file, if an empty one, so its own two bytes are what stops
    // it.
    folder.write("lonely.bwl", folder.bytes("12-1998.bwl"));
    folder.write("short.bwl", "xx");
    folder.write("short.bwi", "");
    const std::vector<Case> cases{{"missing.bwl", QStringLiteral("missing.bwl not found."), true},
                                  {"lonely.bwl", QStringLiteral("lonely.bwi not found."), false},
                                  {"short.bwl", QStringLiteral("Unrecognized file format"), false}};
    for (const Case& c : cases) {
        TBexaMailerMainForm form;
        const QString open = QString::fromStdString(folder.file("12-1998.bwl").string());
        form.SelectInvoiceTab->OvcComboBoxEdit->setEditText(open);
        form.GetAllInvoices();
        ASSERT_TRUE(form.SelectInvoiceTab->log().isOpen());
        messages.clear();
        // Both ways of loading run in one form, so the second starts from the state the first
        // left: for missing.bwl the log is still open, for the other two it is closed.
        for (const bool loadAll : {true, false}) {
            form.SelectInvoiceTab->OvcComboBoxEdit->setEditText(QString::fromStdString(folder.file(c.file).string()));
            if (loadAll)
                form.GetAllInvoices();
            else
                form.btnInvoicesClick(false);
            EXPECT_EQ(form.SelectInvoiceTab->log().isOpen(), c.stillOpen) << c.file;
            EXPECT_EQ(form.SelectInvoiceTab->cboxLoadedInvoice->count(), 0) << c.file;
            ASSERT_FALSE(messages.empty()) << c.file;
            EXPECT_EQ(messages.back(), c.message);
            EXPECT_EQ(form.actionLoadAll->isEnabled(), c.stillOpen) << c.file;
            EXPECT_EQ(form.actionMatching->isEnabled(), c.stillOpen) << c.file;
            // The name that failed is replaced in the box by the log that is still open, so the
            // text and the open file agree.
            if (c.stillOpen) {
                EXPECT_EQ(form.SelectInvoiceTab->OvcComboBoxEdit->currentText(), open);
                EXPECT_EQ(form.SelectInvoiceTab->log().model().logPath(), folder.file("12-1998.bwl"));
            }
        }
    }
}

TEST_F(MailerWindowTest, HandOffOpensTheLogAndChoosesTheInvoiceOnce)
{
    // The hand-off travels through the settings: a flag, a log name and an invoice number are
    // written before HandOff reads them. With auto load on, the invoice is rendered too, so the
    // body can be sent at once.
    SettingsCatalogue catalogue = settings();
    catalogue.setOpenLast(true);
    catalogue.setHandOffFileName("12-1998.bwl");
    catalogue.setHandOffInvoiceNumber("A-1004");
    catalogue.setMailerAutoLoad(true);
    TBexaMailerMainForm form;
    form.HandOff();
    ASSERT_TRUE(form.SelectInvoiceTab->loadedInvoice());
    EXPECT_EQ(form.SelectInvoiceTab->cboxLoadedInvoice->currentText(), QStringLiteral("A-1004"));
    EXPECT_EQ(form.SelectInvoiceTab->loadedInvoice()->record.InvoiceNumber, "A-1004");
    EXPECT_TRUE(form.bodyIsSendable());
    // The flag is cleared once used; the second HandOff below must then leave the user's own
    // choice alone.
    EXPECT_FALSE(settings().openLast());

    form.SelectInvoiceTab->cboxLoadedInvoice->setCurrentIndex(0);
    form.cboxLoadedInvoiceChange(false);
    form.HandOff();
    EXPECT_NE(form.SelectInvoiceTab->cboxLoadedInvoice->currentText(), QStringLiteral("A-1004")) << "hand-off done twice";
}

TEST_F(MailerWindowTest, AHandOffDuringASendIsCarriedOutWhenTheSendEnds)
{
    // The empty greeting keeps the client waiting, so the send stays open until cancelSend and the
    // hand-off is sure to arrive in the middle of it.
    test::FakeSmtpServer server("", test::FakeSmtpServer::Accepting);
    TBexaMailerMainForm form;
    form.MailServerTab->cboxSecurity->setCurrentText(QStringLiteral("None"));
    form.MailServerTab->editPort->setText(QString::number(server.port()));
    form.SelectInvoiceTab->OvcComboBoxEdit->setEditText(QStringLiteral("12-1998.bwl"));
    form.GetAllInvoices();
    form.btnViewClick();
    form.AddressEmailTab->editBillEmailAddress->setText(QStringLiteral("ann@example.com"));
    form.AddressEmailTab->editFromEmailAddress->setText(QStringLiteral("seller@example.com"));
    form.MailServerTab->editSMTPServer->setText(QStringLiteral("127.0.0.1"));
    MessageBoxPort::setResponderForTesting([](const MessageBoxPort::Message& message) {
        return message.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    form.sendSelectedInvoiceClick();
    ASSERT_TRUE(form.isSending());

    SettingsCatalogue catalogue = settings();
    catalogue.setOpenLast(true);
    catalogue.setHandOffFileName("12-1998.bwl");
    catalogue.setHandOffInvoiceNumber("A-1004");
    catalogue.setMailerAutoLoad(true);
    form.HandOff();
    // The chosen invoice must not change under a running send, and the flag stays set so that the
    // request is not lost.
    EXPECT_EQ(form.SelectInvoiceTab->cboxLoadedInvoice->currentText(), QStringLiteral("A-1001"));
    EXPECT_TRUE(settings().openLast());

    form.cancelSend();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isSending(); }, test::patienceMs));
    // Nothing here calls HandOff again: the end of the send must have carried it out by the time
    // the wait returns.
    EXPECT_EQ(form.SelectInvoiceTab->cboxLoadedInvoice->currentText(), QStringLiteral("A-1004"));
    EXPECT_TRUE(form.bodyIsSendable());
    EXPECT_FALSE(settings().openLast());
}

TEST_F(MailerWindowTest, AHandOffWaitsForTheStartUpPassword)
{
    PasswordLock().Store(QStringLiteral("secret1"));
    SettingsCatalogue catalogue = settings();
    catalogue.setOpenLast(true);
    catalogue.setHandOffFileName("12-1998.bwl");
    catalogue.setHandOffInvoiceNumber("A-1004");
    // The callback stands for ending the program and fails the test if it is ever called.
    TBexaMailerMainForm form(PasswordGate(PasswordLock(), [](QWidget*) { FAIL() << "the program was ended"; }));
    // Starts at -1, a count no list can have, so that a prompt which never appeared is told apart
    // from an empty list.
    int listedBehindThePrompt = -1;
    // Queued before HandOff, because that call blocks in the prompt's own event loop. The timer
    // fires inside that loop, and its code is what answers the prompt.
    QTimer::singleShot(0, [&] {
        auto* prompt = qobject_cast<TPasswordForm*>(QApplication::activeModalWidget());
        ASSERT_NE(prompt, nullptr);
        // Another start hands over while the prompt is up.
        form.HandOff();
        // The inner call must have returned without loading anything, so the count is 0. The click
        // on BitBtn1 then lets the outer call finish the hand-off.
        listedBehindThePrompt = form.SelectInvoiceTab->cboxLoadedInvoice->count();
        prompt->Edit1->setText(QStringLiteral("secret1"));
        prompt->BitBtn1->click();
    });
    form.HandOff();
    EXPECT_EQ(listedBehindThePrompt, 0);
    EXPECT_EQ(form.SelectInvoiceTab->cboxLoadedInvoice->currentText(), QStringLiteral("A-1004"));
    EXPECT_FALSE(settings().openLast());
}

TEST_F(MailerWindowTest, ARefusedSendSaysSoAndLeavesTheInvoiceUnsent)
{
    TBexaMailerMainForm form;
    // No server listens on the port: the connection is refused.
    form.MailServerTab->cboxSecurity->setCurrentText(QStringLiteral("None"));
    form.MailServerTab->editPort->setText(QString::number(9));
    form.SelectInvoiceTab->OvcComboBoxEdit->setEditText(QStringLiteral("12-1998.bwl"));
    form.GetAllInvoices();
    form.btnViewClick();
    form.AddressEmailTab->editBillEmailAddress->setText(QStringLiteral("ann@example.com"));
    form.AddressEmailTab->editFromEmailAddress->setText(QStringLiteral("seller@example.com"));
    form.MailServerTab->editSMTPServer->setText(QStringLiteral("127.0.0.1"));
    std::vector<MessageBoxPort::Message> shown;
    MessageBoxPort::setResponderForTesting([&](const MessageBoxPort::Message& message) {
        shown.push_back(message);
        return message.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    form.sendSelectedInvoiceClick();
    // The click returns while the send is under way, even though the port refuses it; the e-mail
    // button must be off for that time.
    EXPECT_TRUE(form.isSending());
    EXPECT_FALSE(form.ToolBar->tbtnEmailInvoice->isEnabled()) << "a second send could start";
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.isSending(); }, test::patienceMs));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, TBexaMailerMainForm::connectedQuestion);
    EXPECT_EQ(shown[1].caption, QStringLiteral("Mailing Error"));
    EXPECT_TRUE(shown[1].text.startsWith(QStringLiteral("Could not send A-1001.\nCheck configuration.")));
    EXPECT_TRUE(form.bodyIsSendable());
}

// A log of three invoices of January 1999, each with an address to mail it to.
void writeMailableLog(const std::string& name)
{
    // The log and its item file share a base name: 01-1999 gives 01-1999.bwl and 01-1999.bwi. Each
    // item is tied to its invoice by InvoiceNumber.
    LogFile log = OpenLogFile(name + ".bwl");
    ItemFile items = OpenItemFile(name + ".bwi");
    for (const std::string number : {"B-1", "B-2", "B-3"}) {
        InvoiceRecord record;
        record.InvoiceNumber = number;
        record.InvoiceDate = DateTime::encodeDate(1999, 1, 5);
        record.InvoiceType = "INVOICE";
        record.Seller.Name = "Bexa Shop";
        record.BillTo.Name = "Buyer " + number;
        record.BillTo.Lines[0] = "buyer@example.org";
        log.append(record);
        InvoiceItemRecord item;
        item.InvoiceNumber = number;
        item.ProductID = "P-1";
        item.Quantity = 1;
        item.UnitCost = 10;
        items.append(item);
    }
}

// A batch whose login fails stops after one box that says so: a password question
// cancelled, or a password the server refuses, is asked for once, and every invoice gets
// its line in the report.
TEST_F(MailerWindowTest, AFailedLoginStopsTheBatchAfterOneQuestionAndOneBox)
{
    writeMailableLog("01-1999");
    const QString authority = QString::fromStdString(folder.file("authority.pem").string());
    QProcess server;
    server.start(QString::fromUtf8(std::getenv("BEXA_PYTHON")),
                 {QString::fromUtf8(std::getenv("BEXA_SOURCE_DIR")) + QStringLiteral("/mailer/tests/refusing_login_server.py"),
                  authority});
    // The script's first line of output is the port to connect to, so the test cannot go on before
    // it has arrived.
    ASSERT_TRUE(server.waitForReadyRead(test::patienceMs)) << server.readAllStandardError().toStdString();
    const QString port = QString::fromLatin1(server.readLine()).trimmed();
    // OpenSSL takes its trusted authorities from the file this variable names, so it has to be set
    // before a form opens a TLS connection. The old value is kept because the variable belongs to
    // the whole test process.
    const QByteArray trustedBefore = qgetenv("SSL_CERT_FILE");
    qputenv("SSL_CERT_FILE", authority.toLocal8Bit());

    struct Case {
        const char* name;
        std::optional<QString> answer;
        int refusedLogins;
    };
    // An empty optional means the question was cancelled, so there is no password to log in with;
    // the other round gives a wrong one that the server turns down.
    for (const Case& c : {Case{"question cancelled", std::nullopt, 0}, Case{"password refused", QStringLiteral("wrong"), 1}}) {
        int questions = 0;
        // The asker refers to locals of this round, so each round installs its own and the last
        // one is removed after the loop.
        MailLogin::setAskerForTesting([&](const QString&) {
            ++questions;
            return c.answer;
        });
        std::vector<MessageBoxPort::Message> boxes;
        MessageBoxPort::setResponderForTesting([&](const MessageBoxPort::Message& message) {
            boxes.push_back(message);
            return message.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
        TBexaMailerMainForm form;
        form.SelectInvoiceTab->OvcComboBoxEdit->setEditText(QStringLiteral("01-1999.bwl"));
        form.GetAllInvoices();
        ASSERT_EQ(form.SelectInvoiceTab->cboxLoadedInvoice->count(), 3) << c.name;
        form.AddressEmailTab->editFromEmailAddress->setText(QStringLiteral("sales@bexa.example"));
        form.MailServerTab->editSMTPServer->setText(QStringLiteral("localhost"));
        form.MailServerTab->cboxSecurity->setCurrentText(QStringLiteral("TLS"));
        form.MailServerTab->editPort->setText(port);
        form.MailServerTab->editUser->setText(QStringLiteral("sales@bexa.example"));
        form.MailServerTab->editTimeOutSeconds->setText(QStringLiteral("20"));
        form.menuAllInvoicesClick();
        ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.isSending(); }, test::patienceMs)) << c.name;

        // One question for three invoices: after the first answer led nowhere, the batch must not
        // ask again for B-2 and B-3.
        EXPECT_EQ(questions, 1) << c.name;
        const auto mailingErrors = std::count_if(boxes.begin(), boxes.end(), [](const MessageBoxPort::Message& box) {
            return box.caption == QStringLiteral("Mailing Error");
        });
        EXPECT_EQ(mailingErrors, 1) << c.name;
        const auto stopped = std::find_if(boxes.begin(), boxes.end(), [](const MessageBoxPort::Message& box) {
            return box.caption == QStringLiteral("Mailing Error");
        });
        ASSERT_NE(stopped, boxes.end()) << c.name;
        EXPECT_TRUE(stopped->text.endsWith(QStringLiteral("\nThe batch is stopped: the invoices not tried yet are not sent.")))
            << c.name << ": " << stopped->text.toStdString();
        EXPECT_EQ(boxes.back().text, QStringLiteral("Finished Batch Email Process.")) << c.name;
        const QString report = form.SentInvoiceLogInvoiceTab->Memo2->toPlainText();
        // Each number is looked for and the lines are counted as well: a total of 3 rules out an
        // invoice reported twice.
        for (const QString& number : {QStringLiteral("B-1"), QStringLiteral("B-2"), QStringLiteral("B-3")})
            EXPECT_TRUE(report.contains(QStringLiteral(" Could not send Invoice: ") + number)) << c.name;
        EXPECT_EQ(report.count(QStringLiteral(" Could not send Invoice: ")), 3) << c.name;
    }
    MailLogin::setAskerForTesting({});
    // Closing the script's standard input is the signal for it to end. Its output is read only
    // after it has finished, so that no line is missed.
    server.closeWriteChannel();
    ASSERT_TRUE(server.waitForFinished(test::patienceMs));
    // Counted over both rounds: the cancelled one never got as far as a login, and the other tried
    // its password once, not once for each invoice.
    EXPECT_EQ(server.readAllStandardOutput().count("refused"), 1);
    // A null array means the variable was not set at all, which differs from set but empty, so it
    // is removed again rather than given an empty value.
    if (trustedBefore.isNull())
        qunsetenv("SSL_CERT_FILE");
    else
        qputenv("SSL_CERT_FILE", trustedBefore);
}

TEST_F(MailerWindowTest, MailServerChoicesAreTypedAndCheckedWhenTheBoxIsLeft)
{
    TBexaMailerMainForm form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, test::patienceMs));
    form.PageControl1->setCurrentWidget(form.MailServerTab);
    struct Case {
        QComboBox* box;
        QString typed;
        QString kept;
    };
    // A value is accepted whatever its letter case and kept as typed, so high stays high. Other
    // text falls back to a default, and a mere beginning does not count: uu becomes MIME, not
    // UUENCODE.
    const std::vector<Case> cases{
        {form.MailServerTab->cboxPriority, QStringLiteral("high"), QStringLiteral("high")},
        {form.MailServerTab->cboxPriority, QStringLiteral("Low"), QStringLiteral("Low")},
        {form.MailServerTab->cboxPriority, QStringLiteral("Urgent"), QStringLiteral("Normal")},
        {form.MailServerTab->cboxEncoding, QStringLiteral("UUENCODE"), QStringLiteral("UUENCODE")},
        {form.MailServerTab->cboxEncoding, QStringLiteral("uu"), QStringLiteral("MIME")},
        {form.MailServerTab->cboxReceipt, QStringLiteral("true"), QStringLiteral("true")},
        {form.MailServerTab->cboxReceipt, QStringLiteral("yes"), QStringLiteral("False")},
    };
    for (const Case& c : cases) {
        c.box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.box->hasFocus(); }, test::patienceMs));
        c.box->lineEdit()->selectAll();
        QTest::keyClicks(c.box->lineEdit(), c.typed);
        // An editable combo box completes typed text by default; uu must still read uu here and be
        // judged only on leaving.
        EXPECT_EQ(c.box->currentText(), c.typed) << "changed while typed";
        form.MailServerTab->editSMTPServer->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.MailServerTab->editSMTPServer->hasFocus(); }, test::patienceMs));
        EXPECT_EQ(c.box->currentText(), c.kept) << c.typed.toStdString();
    }
    // The timeout box does not wait to be left: typing a letter into the emptied box is enough to
    // bring back 60.
    form.MailServerTab->editTimeOutSeconds->clear();
    QTest::keyClicks(form.MailServerTab->editTimeOutSeconds, QStringLiteral("x"));
    EXPECT_EQ(form.MailServerTab->editTimeOutSeconds->text(), QStringLiteral("60"));
}

TEST_F(MailerWindowTest, MailServerSecurityOfANewAndOfAnEarlierSettingsStore)
{
    const QString group = QStringLiteral("Mailer Form");
    QSettings store(QStringLiteral("HLV"), WindowStateStore::mailerApplication);
    // Starts without stored values, as on a first run; sync makes the removal take effect before
    // the form reads the store.
    store.remove(group);
    store.sync();
    {
        TBexaMailerMainForm form;
        EXPECT_EQ(form.MailServerTab->cboxSecurity->currentText(), QStringLiteral("STARTTLS"));
        EXPECT_EQ(form.MailServerTab->editPort->text(), QStringLiteral("587"));
        // The usual port follows the choice; a port of the user's own stays.
        form.MailServerTab->cboxSecurity->setCurrentIndex(1);
        // Setting the index in code does not emit activated, the signal of a user's choice, so it
        // is emitted by hand. The port still held 587, the usual one for STARTTLS, and so gives
        // way to 465.
        emit form.MailServerTab->cboxSecurity->activated(1);
        EXPECT_EQ(form.MailServerTab->editPort->text(), QStringLiteral("465"));
        form.MailServerTab->editPort->setText(QStringLiteral("2525"));
        form.MailServerTab->cboxSecurity->setCurrentIndex(2);
        emit form.MailServerTab->cboxSecurity->activated(2);
        EXPECT_EQ(form.MailServerTab->editPort->text(), QStringLiteral("2525"));
        form.MailServerTab->cboxSecurity->setEditText(QStringLiteral("SSL"));
        emit form.MailServerTab->cboxSecurity->lineEdit()->editingFinished();
        EXPECT_EQ(form.MailServerTab->cboxSecurity->currentText(), QStringLiteral("STARTTLS"));
    }
    // An earlier version stored its server without a security: it is reached as before.
    store.setValue(group + QStringLiteral("/editSMTPServer.Text"), QStringLiteral("relay.local"));
    store.sync();
    {
        // Only the server name is stored, so the defaults of a new store, STARTTLS and 587, must
        // not apply; the form shows None and port 25 instead.
        TBexaMailerMainForm form;
        EXPECT_EQ(form.MailServerTab->editSMTPServer->text(), QStringLiteral("relay.local"));
        EXPECT_EQ(form.MailServerTab->cboxSecurity->currentText(), QStringLiteral("None"));
        EXPECT_EQ(form.MailServerTab->editPort->text(), QStringLiteral("25"));
        form.MailServerTab->cboxSecurity->setCurrentText(QStringLiteral("TLS"));
        form.MailServerTab->editPort->setText(QStringLiteral("465"));
        form.MailServerTab->editUser->setText(QStringLiteral("seller@example.com"));
        // The settings must be in the store once the form is closed and gone: the next form reads
        // back TLS, 465 and the user.
        form.close();
    }
    store.sync();
    {
        TBexaMailerMainForm form;
        EXPECT_EQ(form.MailServerTab->cboxSecurity->currentText(), QStringLiteral("TLS"));
        EXPECT_EQ(form.MailServerTab->editPort->text(), QStringLiteral("465"));
        EXPECT_EQ(form.MailServerTab->editUser->text(), QStringLiteral("seller@example.com"));
    }
    store.remove(group);
}

TEST_F(MailerWindowTest, ClosingDuringASendStopsItWithoutAWord)
{
    // A server that never greets: the send waits until it is stopped.
    test::FakeSmtpServer server("", test::FakeSmtpServer::Accepting);
    TBexaMailerMainForm form;
    form.show();
    form.SelectInvoiceTab->OvcComboBoxEdit->setEditText(QStringLiteral("12-1998.bwl"));
    form.GetAllInvoices();
    form.btnViewClick();
    form.AddressEmailTab->editBillEmailAddress->setText(QStringLiteral("ann@example.com"));
    form.AddressEmailTab->editFromEmailAddress->setText(QStringLiteral("seller@example.com"));
    form.MailServerTab->editSMTPServer->setText(QStringLiteral("127.0.0.1"));
    form.MailServerTab->cboxSecurity->setCurrentText(QStringLiteral("None"));
    form.MailServerTab->editPort->setText(QString::number(server.port()));
    MessageBoxPort::setResponderForTesting([this](const MessageBoxPort::Message& message) {
        messages.push_back(message.text);
        return message.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    messages.clear();
    form.sendSelectedInvoiceClick();
    ASSERT_TRUE(form.isSending());
    // Waits for the connection, so that the close meets a send that has reached the server and is
    // waiting for its greeting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.connected(); }, test::patienceMs));
    // There is no wait between these checks: closing must itself end the send, not merely ask it
    // to stop.
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.isSending());
    // Gives a box raised late the chance to be recorded; the question asked before the send must
    // remain the only one.
    QCoreApplication::processEvents();
    EXPECT_EQ(messages, std::vector<QString>{TBexaMailerMainForm::connectedQuestion});
}

// Records the text of each progress window shown.
class ProgressWindowSpy : public QObject {
public:
    // Installed on the application, the filter sees events of objects of many kinds, so the cast
    // picks out the progress windows. The text is read at the Show event, so it has to be set
    // before the window appears. Returning false lets every event go on to its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* window = qobject_cast<TProgressForm*>(watched); window && event->type() == QEvent::Show)
            texts << window->ProgressLabel()->text();
        return false;
    }
    QStringList texts;
};

TEST_F(MailerWindowTest, AProgressWindowShowsWhileAnInvoiceIsRendered)
{
    TBexaMailerMainForm form;
    form.SelectInvoiceTab->OvcComboBoxEdit->setEditText(QStringLiteral("12-1998.bwl"));
    form.GetAllInvoices();
    ProgressWindowSpy spy;
    qApp->installEventFilter(&spy);
    form.btnViewClick();
    qApp->removeEventFilter(&spy);
    ASSERT_TRUE(form.SelectInvoiceTab->loadedInvoice());
    // A list of one element: just one window may have been shown, with the name from SoldTo in
    // front.
    EXPECT_EQ(spy.texts,
              QStringList{QString::fromStdString(form.SelectInvoiceTab->loadedInvoice()->record.SoldTo.Name) + QStringLiteral(" Invoice...")});
    EXPECT_TRUE(form.bodyIsSendable());
}

TEST_F(MailerWindowTest, TheLogBoxShowsTheLogOpenedAsItsRecentListFills)
{
    // Makes four copies of the log with their item files; replacing three characters from index 2
    // turns a.bwl into a.bwi. With the fixture's own log that gives five names for a list that
    // holds at most three, so entries must drop out while the box still shows the log just opened.
    for (const char* name : {"a.bwl", "b.bwl", "c.bwl", "d.bwl"}) {
        folder.write(name, folder.bytes("12-1998.bwl"));
        folder.write(std::string(name).replace(2, 3, "bwi"), folder.bytes("12-1998.bwi"));
    }
    TBexaMailerMainForm form;
    for (const char* name : {"a.bwl", "b.bwl", "c.bwl", "d.bwl", "12-1998.bwl"}) {
        form.SelectInvoiceTab->OvcComboBoxEdit->setEditText(QString::fromLatin1(name));
        form.GetAllInvoices();
        EXPECT_EQ(form.SelectInvoiceTab->OvcComboBoxEdit->currentText(), QString::fromLatin1(name));
        EXPECT_EQ(form.SelectInvoiceTab->log().model().logPath(), folder.file(name));
        EXPECT_GT(form.SelectInvoiceTab->cboxLoadedInvoice->count(), 0) << name;
        EXPECT_LE(form.SelectInvoiceTab->OvcComboBoxEdit->count(), 3);
    }
}


TEST_F(MailerWindowTest, AHandlerThatFailsIsShownAndTheMailerStays)
{
    // No log is loaded first: the check needs only the window and a button whose signal can set
    // off the failing handler.
    TBexaMailerMainForm form;
    testsupport::expectSlotFailureIsShownAndWindowStays(form, *form.ToolBar->tbtnViewInvoice,
                                                        &TTransparentButton::OnClick);
}

} // namespace
} // namespace bexa
