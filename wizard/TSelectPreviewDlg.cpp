/*
 * Asks how a finished invoice is put out and for which date, and returns the answer as an action
 * code. The constructor fills in the stored resolution and today's date, then Run shows the dialog
 * modally. OK passes through BitBtn1Click, which sets the action only when the date is near enough
 * to today; otherwise the dialog stays open. Closing by either button ends in FormClose, which
 * stores the paper size and resolution.
 */
#include "wizard/TSelectPreviewDlg.h"

#include "platform/core/Clock.h"
#include "platform/core/IniFile.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/DateEditFormat.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/SettingsWriteGuard.h"
#include "records/LayoutSettings.h"
#include "records/SettingsCatalogue.h"
#include "widgets/TUpDown.h"
#include "wizard/QtDates.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace bexa {

namespace {

SettingsCatalogue catalogue()
{
    return SettingsCatalogue(IniFile(SettingsCatalogue::defaultFileName()), SettingsReader::Wizard);
}

// Words a date in the format of the settings, so that the message about a refused date reads like
// the date box, which takes its format from the same catalogue.
QString shortDate(DateTimeValue value)
{
    return AnsiText::toQString(catalogue().dateText(value));
}

LayoutSettings settings()
{
    return LayoutSettings(IniFile(SettingsCatalogue::defaultFileName()), SettingsReader::InvoiceFinished);
}

} // namespace

TSelectPreviewDlg::TSelectPreviewDlg(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Invoice Finished"));
    auto* action = new QGroupBox(QStringLiteral(" Action "), this);
    radioPreview = new QRadioButton(QStringLiteral("Preview Invoice"), action);
    radioPrint = new QRadioButton(QStringLiteral("Send To Printer"), action);
    radioPreview->setChecked(true);
    auto* actionLayout = new QVBoxLayout(action);
    actionLayout->addWidget(radioPreview);
    actionLayout->addWidget(radioPrint);

    auto* paper = new QGroupBox(QStringLiteral(" Paper Size "), this);
    radioLetter = new QRadioButton(QStringLiteral("8-1/2  "), paper);
    radioA4 = new QRadioButton(QStringLiteral("A4"), paper);
    radioLetter->setChecked(true);
    auto* paperLayout = new QHBoxLayout(paper);
    paperLayout->addWidget(radioLetter);
    paperLayout->addWidget(radioA4);
    // Letter and A4 exclude each other within their group box, so watching A4 alone catches a
    // change in both directions.
    connect(radioA4, &QRadioButton::toggled, this, &TSelectPreviewDlg::RadioGroup2Click);

    auto* resolution = new QGroupBox(QStringLiteral(" Printer Resolution "), this);
    Edit2 = new QLineEdit(resolution);
    Edit2->setReadOnly(true);
    UpDown1 = new TUpDown(50, 2000, 10, resolution);
    UpDown1->SetAssociate(Edit2);
    // Matches Letter being checked at the start. The connection above reports changes only, so the
    // first state has to be set by hand.
    UpDown1->setEnabled(false);
    auto* resolutionLayout = new QHBoxLayout(resolution);
    resolutionLayout->addWidget(Edit2);
    resolutionLayout->addWidget(UpDown1);
    resolutionLayout->addWidget(new QLabel(QStringLiteral("dpi"), resolution));

    auto* date = new QGroupBox(QStringLiteral(" Invoice Date "), this);
    DateTimePicker1 = new QDateEdit(date);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDateRange(QDate(1900, 1, 1), QDate(2100, 12, 31));
    DateTimePicker1->setDisplayFormat(DateEditFormat(catalogue().dateFormat()));
    auto* dateLayout = new QHBoxLayout(date);
    dateLayout->addWidget(DateTimePicker1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TSelectPreviewDlg::BitBtn1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(action, 0, 0);
    layout->addWidget(paper, 0, 1);
    layout->addWidget(resolution, 1, 0);
    layout->addWidget(date, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 2, 0, 1, 2);

    const QString dpi = AnsiText::toQString(settings().printerDpiText());
    // toInt gives 0 for a text that is no number. The position is set before the text, so the
    // stored text is what the box shows in the end.
    UpDown1->SetPosition(dpi.toInt());
    // The stored text as it is, also when it is no number.
    Edit2->setText(dpi);
    DateTimePicker1->setDate(QtDates::toQDate(Clock::today()));
    // QDialog emits finished after accept and after reject alike, so the paper settings are stored
    // on Cancel too.
    connect(this, &QDialog::finished, this, &TSelectPreviewDlg::FormClose);
}

// Rewords the two choices and selects the first. The codes stay tied to the buttons: the first
// still yields ActionPreview, the second ActionPrint.
void TSelectPreviewDlg::SetActions(const QString& first, const QString& second)
{
    radioPreview->setText(first);
    radioPrint->setText(second);
    radioPreview->setChecked(true);
}

DateTimeValue TSelectPreviewDlg::ChosenInvoiceDate() const
{
    const DateTimeValue now = Clock::now();
    // Days are whole numbers and the time is the fraction, so now minus its floor is the time of
    // day: at 18:00 that is 0.75, added to the chosen day.
    return QtDates::fromQDate(DateTimePicker1->date()) + (now - std::floor(now));
}

int TSelectPreviewDlg::Run()
{
    // Cleared before each showing; otherwise a cancelled second run would return the action of the
    // first.
    m_action = ActionNone;
    exec();
    return m_action;
}

void TSelectPreviewDlg::RadioGroup2Click()
{
    UpDown1->setEnabled(radioA4->isChecked());
}

void TSelectPreviewDlg::BitBtn1Click()
{
    const DateTimeValue today = Clock::today();
    const DateTimeValue chosen = QtDates::fromQDate(DateTimePicker1->date());
    // Both values are dates without a time, and fabs makes the limit hold in both directions: 31
    // days before or after today passes, 32 is refused.
    if (std::fabs(chosen - today) <= allowedDays) {
        // The action has to be set before accept ends the exec call in Run, which then returns it.
        m_action = radioPreview->isChecked() ? ActionPreview : ActionPrint;
        accept();
        return;
    }
    MessageBoxPort::show(
        this, {QStringLiteral("Invalid Date [") + shortDate(chosen) + QStringLiteral("]"),
               QStringLiteral("Invoice Date must be between \r\n") + shortDate(today - 30)
                   + QStringLiteral(" and ") + shortDate(today + 30) + QStringLiteral("."),
               QMessageBox::Warning, QMessageBox::Ok});
    // The dialog stays open with today's date, which passes the check on the next OK.
    DateTimePicker1->setDate(QtDates::toQDate(today));
}

void TSelectPreviewDlg::FormClose()
{
    SettingsWriteGuard::attempt(this, [this] {
        LayoutSettings paper = settings();
        paper.setPrinterA4(radioA4->isChecked());
        // Stored as text, not as a number, so an entry that was no number when loaded is written
        // back unchanged if the user left it alone.
        paper.setPrinterDpiText(AnsiText::fromQString(Edit2->text()));
    });
}

} // namespace bexa
