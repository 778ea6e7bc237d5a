/*
 * Builds the support window and carries out the action chosen in RadioGroup1 when Connect is
 * clicked. Opening a page or site is handed on directly. For the two mails, the input is checked,
 * gathered into a SupportContact and description lines, and passed to send(), which fills a TSMTP
 * and lets a worker deliver it while a local event loop keeps the window painting. A failure comes
 * back as an exception pointer and is turned into a message for the user. The button ids double as
 * Action values in one group and as indexes into m_addresses in the other.
 */
#include "toolbar/TDownloadForm.h"

#include "mail/MailErrors.h"
#include "mail/MailSendWorker.h"
#include "mail/TSMTP.h"
#include "platform/core/ProgramFolder.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/Launcher.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/ScreenCentre.h"
#include "records/SettingsCatalogue.h"
#include "records/TextList.h"
#include "toolbar/FormFont.h"
#include "toolbar/SuiteLauncher.h"
#include "widgets/MailLogin.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace bexa {
namespace {

std::string ansi(const QString& text)
{
    return AnsiText::fromQString(text);
}

// Gives each button its position in items as its id, which callers rely on: the order of the
// captions must match the Action values or the address lines. The grid fills row by row; with two
// columns, item 3 lands in row 1, column 1.
QButtonGroup* radioGroup(QGroupBox* box, const QStringList& items, int columns)
{
    auto* group = new QButtonGroup(box);
    auto* grid = new QGridLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], box);
        group->addButton(radio, i);
        grid->addWidget(radio, i / columns, i % columns);
    }
    return group;
}

} // namespace

TDownloadForm::TDownloadForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("BexaWiz 98 Internet Support"));
    setFont(formFont());
    auto* layout = new QVBoxLayout(this);
    // As large as its widest page and every tab caption needs, and no larger.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    PageControl1 = new QTabWidget;
    PageControl1->setUsesScrollButtons(false);

    auto* support = new QWidget;
    auto* supportLayout = new QVBoxLayout(support);
    auto* action = new QGroupBox(QStringLiteral(" Action "));
    RadioGroup1 = radioGroup(action, {QStringLiteral("Check New Version"), QStringLiteral("Incident Report"),
                                      QStringLiteral("Send BexaWiz Info"), QStringLiteral("Visit Other Sites")}, 2);
    RadioGroup1->button(CheckNewVersion)->setChecked(true);
    supportLayout->addWidget(action);
    PageControl2 = new QTabWidget;
    PageControl2->setUsesScrollButtons(false);
    PageControl2->setTabPosition(QTabWidget::South);
    auto* identity = new QWidget;
    auto* identityForm = new QFormLayout(identity);
    editUserName = new QLineEdit;
    editCompanyName = new QLineEdit;
    editUserEmailAdd = new QLineEdit;
    identityForm->addRow(QStringLiteral("Your Name"), editUserName);
    identityForm->addRow(QStringLiteral("Your Company Name"), editCompanyName);
    identityForm->addRow(QStringLiteral("Your EMail Address"), editUserEmailAdd);
    PageControl2->addTab(identity, QStringLiteral("Contact Data"));
    auto* hardware = new QWidget;
    auto* hardwareForm = new QFormLayout(hardware);
    editComputerManufacturer = new QLineEdit;
    editMemory = new QLineEdit;
    editHardDriveSpace = new QLineEdit;
    editPrinterManufacturer = new QLineEdit;
    hardwareForm->addRow(QStringLiteral("Computer Manufacturer"), editComputerManufacturer);
    hardwareForm->addRow(QStringLiteral("Memory"), editMemory);
    hardwareForm->addRow(QStringLiteral("Free HardDrive Space"), editHardDriveSpace);
    hardwareForm->addRow(QStringLiteral("Printer Manufacturer and Model"), editPrinterManufacturer);
    PageControl2->addTab(hardware, QStringLiteral("Hardware"));
    auto* software = new QWidget;
    auto* softwareForm = new QFormLayout(software);
    comboboxWindows = new QComboBox;
    // Editable, so that a version missing from the list can be typed in.
    comboboxWindows->setEditable(true);
    comboboxWindows->addItems({QStringLiteral("Windows 95"), QStringLiteral("Windows 95 Release 2"),
                               QStringLiteral("Windows 98"), QStringLiteral("Windows 98 Release 2"),
                               QStringLiteral("Windows NT (SP3)"), QStringLiteral("Windows NT (SP4)"),
                               QStringLiteral("Windows NT (SP5)"), QStringLiteral("Windows 2000 (Beta 3)"),
                               QStringLiteral("Windows 2000 (Cand Rel 1)"),
                               QStringLiteral("Windows 2000 Release Version")});
    // Starts with nothing chosen, so a version the user did not give is mailed as empty text and
    // not as the first entry.
    comboboxWindows->setCurrentIndex(-1);
    editFaxSofware = new QLineEdit;
    softwareForm->addRow(QStringLiteral("Windows Version"), comboboxWindows);
    softwareForm->addRow(QStringLiteral("Fax Software"), editFaxSofware);
    PageControl2->addTab(software, QStringLiteral("Software"));
    supportLayout->addWidget(PageControl2);
    PageControl1->addTab(support, QStringLiteral("Type of Connection"));

    auto* incident = new QWidget;
    auto* incidentLayout = new QVBoxLayout(incident);
    auto* problem = new QGroupBox(QStringLiteral(" Problem "));
    auto* problemForm = new QFormLayout(problem);
    problemForm->setRowWrapPolicy(QFormLayout::WrapAllRows);
    ComboBox1 = new QComboBox;
    ComboBox1->addItems({QStringLiteral("Printer Problem"), QStringLiteral("Database Utility Problem"),
                         QStringLiteral("Email Utility Problem"), QStringLiteral("Options Setting Problem"),
                         QStringLiteral("Help File Information Missing")});
    Memo1 = new QPlainTextEdit;
    problemForm->addRow(QStringLiteral("Incident Type"), ComboBox1);
    problemForm->addRow(QStringLiteral("Description of Incident"), Memo1);
    incidentLayout->addWidget(problem);
    PageControl1->addTab(incident, QStringLiteral("Report Incident"));

    auto* sites = new QWidget;
    auto* sitesLayout = new QVBoxLayout(sites);
    auto* siteBox = new QGroupBox(QStringLiteral(" Business Related Web Sites "));
    // Six captions for the first six lines of the address list. Adding or moving one means
    // changing the list's order too, and the limit of 6 in the random choice below.
    RadioGroup2 = radioGroup(siteBox, {QStringLiteral("U.S. Small Business Administration"),
                                       QStringLiteral("SCORE Business Mentors"),
                                       QStringLiteral("IRS Small Business Center"),
                                       QStringLiteral("U.S. Chamber of Commerce"),
                                       QStringLiteral("Census Business Statistics"),
                                       QStringLiteral("USA.gov Business")}, 1);
    sitesLayout->addWidget(siteBox);
    PageControl1->addTab(sites, QStringLiteral("Other Web Sites"));
    layout->addWidget(PageControl1);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Connect"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"));
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    // Connect does not close the window, so the user can correct an entry and try again, or choose
    // another action; Cancel closes it.
    connect(BitBtn1, &QPushButton::clicked, this, &TDownloadForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TDownloadForm::reject);
    connect(RadioGroup1, &QButtonGroup::idClicked, this, &TDownloadForm::RadioGroup1Click);
    connect(RadioGroup2, &QButtonGroup::idClicked, this, &TDownloadForm::updateConnect);

    try {
        // If reading throws, the message is shown and m_addresses stays empty. The window still
        // opens, with Connect disabled for the sites but usable for the other actions.
        m_addresses = TextList::readIfExists(ProgramFolder::resolve(TextList::urlsFile));
    } catch (const std::exception& error) {
        MessageBoxPort::error(this, QString::fromLocal8Bit(error.what()));
    }
    // Never the last address first, as before; a list of one or none starts at the first.
    const int candidates = std::max<int>(1, static_cast<int>(m_addresses.size()) - 1);
    // The upper bound is exclusive. Four addresses give 3 candidates and a choice from 0 to 2;
    // seven or more give 0 to 5, the six buttons there are. The size is made an int before 1 is
    // taken off, so an empty list gives -1, which max raises to 1, and not a huge unsigned number.
    RadioGroup2->button(QRandomGenerator::global()->bounded(std::min(candidates, 6)))->setChecked(true);
    // Checking a button from code does not emit idClicked, so the enabled states for the initial
    // choice are set by calling the handler directly.
    RadioGroup1Click();
}

// Brings the form in line with the chosen action. The incident fields can be edited for a report
// only, though text already typed stays in them. Report and sites turn to their own page; the
// other two actions leave the current page open.
void TDownloadForm::RadioGroup1Click()
{
    const int action = RadioGroup1->checkedId();
    ComboBox1->setEnabled(action == IncidentReport);
    Memo1->setEnabled(action == IncidentReport);
    if (action == IncidentReport)
        PageControl1->setCurrentIndex(1);
    else if (action == VisitOtherSites)
        PageControl1->setCurrentIndex(2);
    updateConnect();
}

void TDownloadForm::updateConnect()
{
    // A site without an address line cannot be visited.
    const auto site = static_cast<std::size_t>(RadioGroup2->checkedId());
    // With four addresses, site 3 can be opened and site 4 cannot. If no button were checked, the
    // id -1 would become a very large unsigned value and fail the same size test.
    BitBtn1->setEnabled(RadioGroup1->checkedId() != VisitOtherSites
                        || (site < m_addresses.size() && !m_addresses[site].empty()));
}

// Serves the fields of the "Contact Data" page: on a miss it turns both tab controls to their
// first page, so that the field is visible when it gets the focus. Callers join their checks with
// ||, so the first empty field stops the rest and one message appears, not several.
bool TDownloadForm::CheckRequired(QLineEdit* edit)
{
    if (!edit->text().isEmpty())
        return true;
    MessageBoxPort::error(this, missingText);
    PageControl1->setCurrentIndex(0);
    PageControl2->setCurrentIndex(0);
    edit->setFocus();
    return false;
}

void TDownloadForm::showEvent(QShowEvent* event)
{
    // In the middle of the screen, not over the toolbar in its corner.
    if (!m_placed) {
        // Set once, so a window shown again stays where the user has moved it.
        m_placed = true;
        ScreenCentre::place(*this);
    }
    QDialog::showEvent(event);
}

SupportContact TDownloadForm::contact() const
{
    // The values are matched to SupportContact by position, and its members are all strings. A
    // changed order would still compile and put text under the wrong heading, so both lists must
    // be changed together.
    return {ansi(editUserName->text()),           ansi(editCompanyName->text()),
            ansi(editUserEmailAdd->text()),       ansi(editComputerManufacturer->text()),
            ansi(editMemory->text()),             ansi(editHardDriveSpace->text()),
            ansi(editPrinterManufacturer->text()), ansi(comboboxWindows->currentText()),
            ansi(editFaxSofware->text())};
}

std::vector<std::string> TDownloadForm::description() const
{
    std::vector<std::string> lines;
    // Splitting an empty text would give one empty line; the early return gives no lines at all.
    // Blank lines inside a text are kept: "a", a blank line and "b" give three entries.
    if (Memo1->toPlainText().isEmpty())
        return lines;
    for (const QString& line : Memo1->toPlainText().split(QLatin1Char('\n')))
        lines.push_back(ansi(line));
    return lines;
}

// Runs from the address check to the final message and returns when the mail has been sent or has
// failed. The fill function is called right here, before any waiting, so it may refer to the
// caller's local variables.
void TDownloadForm::send(const std::function<void(TSMTP&)>& fill)
{
    const std::filesystem::path settingsFile = SettingsCatalogue::defaultFileName();
    // The file is read at each send, so an address entered after the message below is found on the
    // next try, without reopening the window.
    const IniFile settings(settingsFile);
    // A message to nobody would be reported as sent, or fail as if the line were down.
    if (!SupportMessage::hasAddress(settings)) {
        MessageBoxPort::error(this, noAddressText.arg(QString::fromStdString(settingsFile.string())));
        return;
    }
    TSMTP smtp;
    SupportMessage::configure(smtp, settings);
    fill(smtp);
    // Taken from the configured client, so the password is asked for the same server, port and
    // user that the mail will use.
    const MailAccount account{smtp.Server(), smtp.Port(), smtp.User()};
    std::optional<std::string> password;
    // Without a user there is no login, and password stays empty. If a user is set but no password
    // comes back, the send ends here, before the window is disabled or anything is sent.
    if (!account.user.empty()) {
        password = MailLogin::password(this, account);
        if (!password)
            return;
        smtp.SetPassword(*password);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The local loop below goes on handling events, so a second click on Connect could start
    // another send inside this one; a disabled window does not take it.
    setEnabled(false);
    QEventLoop loop;
    std::exception_ptr failure;
    {
        MailSendWorker worker(smtp);
        // The callback writes to locals of this method, so the method must not return before it
        // has run. The quit is queued, which runs it in the loop's own thread and also covers an
        // early finish: a direct quit before exec() would have no effect and the loop would then
        // wait forever.
        worker.Start([&](std::exception_ptr result) {
            failure = result;
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        // The worker is finished here and destroyed at the end of the block, before failure and
        // smtp are read below.
        worker.Wait();
    }
    setEnabled(true);
    QApplication::restoreOverrideCursor();
    // Asked apart from failure: the server can accept the login and still refuse the message, and
    // the password was right even then.
    if (password && smtp.LoginAccepted())
        MailLogin::accepted(this, account, *password);
    if (failure)
        MessageBoxPort::error(this, failureText(failure, account));
    else
        MessageBoxPort::information(this, AnsiText::toQString(smtp.CompleteMsg()));
}

QString TDownloadForm::failureText(std::exception_ptr failure, const MailAccount& account)
{
    // A refusal, a refused login or an unsafe connection is no matter of the Internet
    // connection: the user is told the server's reason.
    try {
        // Rethrowing is the way to get at the type behind an exception_ptr. It must not be null,
        // which send() ensures by testing failure first. Handlers are tried from top to bottom, so
        // the specific ones stay ahead of EMailError.
        std::rethrow_exception(failure);
    } catch (const ELoginError& error) {
        MailLogin::refused(account);
        return AnsiText::toQString(error.what());
    } catch (const ESecurityError& error) {
        return AnsiText::toQString(error.what());
    } catch (const EMailError& error) {
        // No reply code means there is no server answer to quote, so the connection hint is shown.
        // With code 550 and the text "No such user", the message ends in "550 No such user".
        if (error.ReplyCode().empty())
            return failedText;
        return refusedText.arg(AnsiText::toQString(error.ReplyCode() + " " + error.what()));
    } catch (...) {
        return failedText;
    }
}

void TDownloadForm::BitBtn1Click()
{
    const std::string version = ansi(m_versionText);
    switch (RadioGroup1->checkedId()) {
    case CheckNewVersion:
        SuiteLauncher::open(SuiteLauncher::Page::DownloadPage, this);
        break;
    case IncidentReport:
        // A report needs a name and a mail address; the system information below needs the company
        // as well.
        if (!CheckRequired(editUserName) || !CheckRequired(editUserEmailAdd))
            return;
        if (Memo1->toPlainText().isEmpty()) {
            MessageBoxPort::error(this, noIncidentText);
            PageControl1->setCurrentIndex(1);
            return;
        }
        send([&](TSMTP& smtp) {
            SupportMessage::incidentReport(smtp, contact(), ansi(ComboBox1->currentText()), description(), version);
        });
        break;
    case SendInfo:
        if (!CheckRequired(editUserName) || !CheckRequired(editCompanyName) || !CheckRequired(editUserEmailAdd))
            return;
        send([&](TSMTP& smtp) { SupportMessage::systemInformation(smtp, contact(), description(), version); });
        break;
    case VisitOtherSites: {
        const auto site = static_cast<std::size_t>(RadioGroup2->checkedId());
        // The same test as in updateConnect, so that the index is checked right where it is used.
        if (site < m_addresses.size() && !m_addresses[site].empty())
            Launcher::open(AnsiText::toQString(m_addresses[site]));
        break;
    }
    default:
        break;
    }
}

} // namespace bexa
