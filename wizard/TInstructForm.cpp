/*
 * Shows a step's instruction text in a modal window and stores whether such windows appear again.
 * ShowInstructions checks the setting, reads the file and runs the dialog; only the Close button
 * stores the check box, so leaving by Escape or the title bar changes nothing.
 */
#include "wizard/TInstructForm.h"

#include "platform/core/IniFile.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/SettingsWriteGuard.h"
#include "records/SettingsCatalogue.h"
#include "records/TextFile.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace bexa {

namespace {

SettingsCatalogue settings()
{
    // Built anew for each call, so the form keeps no settings object between showings.
    return SettingsCatalogue(IniFile(SettingsCatalogue::defaultFileName()),
                             SettingsReader::Instructions);
}

} // namespace

TInstructForm::TInstructForm(QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , m_reporter(parent)
{
    setWindowTitle(QStringLiteral("Step-by-Step Instructions"));
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setReadOnly(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cbNoShow = new QCheckBox(QStringLiteral("Do not show the step-by-step instructions again."), this);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    connect(close, &QPushButton::clicked, this, &TInstructForm::BitBtn1Click);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cbNoShow);
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RichEdit1);
    layout->addLayout(bottom);
    resize(440, 300);
}

void TInstructForm::ShowInstructions(const std::string& fileName)
{
    if (!settings().showInstructions())
        return;
    std::string text;
    // On a failed read the text stays empty and exec is skipped below.
    const bool read = m_reporter.attempt(fileName, [&] { text = TextFile::read(fileName); });
    RichEdit1->setPlainText(AnsiText::toQString(text));
    cbNoShow->setChecked(false);
    if (read)
        exec();
}

void TInstructForm::BitBtn1Click()
{
    // The result is not looked at: the window closes even when the setting could not be written.
    SettingsWriteGuard::attempt(this, [this] { settings().setShowInstructions(!cbNoShow->isChecked()); });
    accept();
}

} // namespace bexa
