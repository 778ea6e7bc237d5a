/*
 * Asks for a password in a small fixed-size dialog and leaves the checking to the caller, who
 * reads the text through Entered while the dialog still exists.
 */
#include "dataeditor/TOldPasswordForm.h"

#include "widgets/DialogPictures.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace bexa {

namespace {

// The typed password changes the Open button's picture once it is this long.
constexpr int GlyphChangeLength = 6;

} // namespace

TOldPasswordForm::TOldPasswordForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Unlock BexaData"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(212, 150);
    Label1 = new QLabel(QStringLiteral("Enter the password below"), this);
    Label1->setGeometry(16, 16, 180, 17);
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(16, 40, 180, 24);
    Edit1->setEchoMode(QLineEdit::Password);
    // The style sheet wants the character as a number, so the asterisk goes in as 42.
    Edit1->setStyleSheet(QStringLiteral("lineedit-password-character: %1").arg(int('*')));
    BitBtn1 = new QPushButton(QStringLiteral("Open"), this);
    BitBtn1->setGeometry(56, 90, 100, 40);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    // Makes Enter in the password field press Open.
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TOldPasswordForm::CloseDlg);
    connect(Edit1, &QLineEdit::textChanged, this, &TOldPasswordForm::Edit1Change);
}

TOldPasswordForm::~TOldPasswordForm()
{
    // The field is a child widget, deleted only after this body, so it can still be emptied here.
    // The textChanged this sends has length 0 and changes no picture.
    Edit1->clear();
}

QString TOldPasswordForm::Entered() const
{
    return Edit1->text();
}

void TOldPasswordForm::CloseDlg()
{
    accept();
}

void TOldPasswordForm::Edit1Change(const QString& text)
{
    // Only a length of exactly six counts: pasting eight characters changes nothing until two are
    // deleted. Once changed, the picture stays.
    if (text.size() != GlyphChangeLength || m_glyphChanged)
        return;
    m_glyphChanged = true;
    BitBtn1->setIcon(QIcon(DialogPictures::padlock(devicePixelRatioF())));
}

} // namespace bexa
