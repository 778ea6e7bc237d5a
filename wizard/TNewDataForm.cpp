/*
 * Lays out a dialog that shows two read-only texts side by side above a question, and answers
 * through the dialog result: accepted for the update button, rejected for Cancel. The caller fills
 * in the texts and captions before running it; nothing is written to a data file here. Showing an
 * original without lines turns the dialog into one for a new record.
 */
#include "wizard/TNewDataForm.h"

#include "platform/gui/AnsiText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace bexa {

namespace {

void fill(QPlainTextEdit& memo, const std::vector<std::string>& headings,
          const std::vector<std::string>& lines)
{
    // Replaces the whole text. Heading i goes in front of line i; with two headings and three
    // lines the third line appears bare, and headings beyond the last line are ignored.
    memo.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string heading = i < headings.size() ? headings[i] : std::string();
        memo.appendPlainText(AnsiText::toQString(heading + lines[i]));
    }
}

} // namespace

TNewDataForm::TNewDataForm(QWidget* parent)
    : QDialog(parent)
{
    labelChangeFrom = new QLabel(QStringLiteral("Original Record"), this);
    labelChangeTo = new QLabel(QStringLiteral("Updated Record"), this);
    // Memo2 is the left column, the original, and Memo1 the right column, the update; the numbers
    // run against the column order.
    Memo2 = new QPlainTextEdit(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo2->setReadOnly(true);
    Panel1 = new QLabel(QStringLiteral("Update Record in Database?"), this);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    btnOK = new QPushButton(QStringLiteral("&Update"), this);
    BitBtn2 = new QPushButton(QStringLiteral("&Cancel"), this);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(labelChangeFrom, 0, 0);
    layout->addWidget(labelChangeTo, 0, 1);
    layout->addWidget(Memo2, 1, 0);
    layout->addWidget(Memo1, 1, 1);
    layout->addWidget(Panel1, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons, 3, 0, 1, 2);
    resize(560, 280);
}

void TNewDataForm::SetQuestion(const QString& text)
{
    Panel1->setText(text);
}

void TNewDataForm::SetUpdatedLabel(const QString& text)
{
    labelChangeTo->setText(text);
}

void TNewDataForm::SetOKCaption(const QString& text)
{
    btnOK->setText(text);
}

void TNewDataForm::ShowUpdated(const std::vector<std::string>& headings,
                               const std::vector<std::string>& lines)
{
    fill(*Memo1, headings, lines);
}

void TNewDataForm::ShowOriginal(const std::vector<std::string>& headings,
                                const std::vector<std::string>& lines)
{
    fill(*Memo2, headings, lines);
    // No lines means there is no stored record: the right column is renamed and the left one
    // greyed. This replaces a label given earlier through SetUpdatedLabel, so a caller wanting its
    // own text there must set it afterwards.
    if (lines.empty()) {
        labelChangeTo->setText(QStringLiteral("New Record"));
        Memo2->setEnabled(false);
    }
}

} // namespace bexa
