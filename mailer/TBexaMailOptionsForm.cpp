/*
 * Shows the mailer's switches as check boxes in titled groups and writes them back on OK. The
 * constructor builds the boxes and then fills them from the settings through a catalogue; the OK
 * handler opens a second catalogue on the same settings and stores each box's state. The dialog is
 * accepted only after the writing succeeded, which tells the caller to apply the new options.
 */
#include "mailer/TBexaMailOptionsForm.h"

#include "mailer/MailerWidgets.h"
#include "platform/gui/SettingsWriteGuard.h"
#include "records/SettingsCatalogue.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace bexa {

TBexaMailOptionsForm::TBexaMailOptionsForm(IniFile settings, QWidget* parent)
    : QDialog(parent)
    , m_settings(std::move(settings))
{
    setWindowTitle(QStringLiteral("BexaMailer Options"));
    setWindowFlag(Qt::Tool);
    resize(270, 315);
    auto* layout = new QVBoxLayout(this);
    // Builds one titled group. Each pair holds the address of a member pointer and a caption, so
    // the new check box is stored straight into the member that FormShow and the OK handler use
    // later. A box left out of these lists would keep a null member and break both.
    const auto group = [&](const QString& title, std::initializer_list<std::pair<QCheckBox**, QString>> boxes) {
        auto* box = new QGroupBox(title, this);
        auto* boxLayout = new QVBoxLayout(box);
        for (const auto& [member, caption] : boxes) {
            *member = new QCheckBox(caption, box);
            boxLayout->addWidget(*member);
        }
        layout->addWidget(box);
    };
    group(QStringLiteral(" User Interface "), {{&cboxToolbar, QStringLiteral("Show ToolBar")},
                                               {&cboxStatusBar, QStringLiteral("Show StatusBar")}});
    group(QStringLiteral(" Invoice Contents "), {{&cBoxShipTo, QStringLiteral("Show ShipTo Information")}});
    group(QStringLiteral(" Loading Invoices "),
          {{&cboxAutoLoad, QStringLiteral("Automatically load selected invoice")},
           {&cboxPrintPreview, QStringLiteral("Print Preview before loading invoice")}});
    group(QStringLiteral(" Recurring Invoices "),
          {{&cboxCalcStatementDates, QStringLiteral("Calculate all statement dates on startup")}});
    const MailerWidgets::OkCancel buttons = MailerWidgets::addOkCancel(this, layout);
    BitBtn1 = buttons.ok;
    BitBtn2 = buttons.cancel;
    connect(BitBtn1, &QPushButton::clicked, this, &TBexaMailOptionsForm::BitBtn1Click);
    // Comes last because it ticks boxes that must exist by then. Calling it again replaces ticks
    // not yet saved with the stored values.
    FormShow();
}

void TBexaMailOptionsForm::FormShow()
{
    // Reads through the same MailerOptions view that the OK handler writes through.
    const SettingsCatalogue catalogue(m_settings, SettingsReader::MailerOptions);
    cboxToolbar->setChecked(catalogue.mailerToolBar());
    cboxStatusBar->setChecked(catalogue.mailerStatusBar());
    cBoxShipTo->setChecked(catalogue.mailerShowShipTo());
    cboxAutoLoad->setChecked(catalogue.mailerAutoLoad());
    cboxPrintPreview->setChecked(catalogue.mailerPrintPreview());
    cboxCalcStatementDates->setChecked(catalogue.calcStatementDates());
}

void TBexaMailOptionsForm::BitBtn1Click()
{
    SettingsCatalogue catalogue(m_settings, SettingsReader::MailerOptions);
    // Options that cannot be saved are reported and the dialog stays open.
    if (!SettingsWriteGuard::attempt(this, [&] {
            catalogue.setCalcStatementDates(cboxCalcStatementDates->isChecked());
            catalogue.setMailerPrintPreview(cboxPrintPreview->isChecked());
            catalogue.setMailerStatusBar(cboxStatusBar->isChecked());
            catalogue.setMailerToolBar(cboxToolbar->isChecked());
            catalogue.setMailerAutoLoad(cboxAutoLoad->isChecked());
            catalogue.setMailerShowShipTo(cBoxShipTo->isChecked());
        }))
        return;
    // Reached only when the writes went through; the main window reads its settings again on this
    // result.
    accept();
}

} // namespace bexa
