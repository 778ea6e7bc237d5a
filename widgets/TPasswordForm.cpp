/*
 * Collects a password in a masked field and hands it over for a single check. OK moves the text
 * into m_candidate and accepts; the owner then calls VerifyCandidate, which uses the candidate up.
 */
#include "widgets/TPasswordForm.h"

#include "platform/gui/SecretText.h"
#include "widgets/DialogPictures.h"
#include "widgets/PasswordLock.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bexa {

TPasswordForm::TPasswordForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Password Protected"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Image1 = new QLabel(this);
    Image1->setPixmap(DialogPictures::padlock(devicePixelRatioF()));
    GroupBox1 = new QGroupBox(QStringLiteral(" Enter Password "), this);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setEchoMode(QLineEdit::Password);
    Edit1->setMinimumWidth(160);
    auto* groupLayout = new QVBoxLayout(GroupBox1);
    groupLayout->addWidget(Edit1);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addWidget(GroupBox1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    // The window takes the size its layout asks for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, &TPasswordForm::BitBtn1Click);
    Edit1->setFocus();
}

TPasswordForm::~TPasswordForm()
{
    // Edit1 is still alive here: Qt deletes child widgets in the base class destructor, which runs
    // after this body.
    FormDestroy();
}

void TPasswordForm::BitBtn1Click()
{
    m_candidate = Edit1->text();
    Edit1->clear();
    accept();
}

bool TPasswordForm::VerifyCandidate(const PasswordLock& lock)
{
    // A second call without a new OK also ends here, because the first one reset the candidate.
    if (!m_candidate)
        return false;
    // The result is kept in a local so that the candidate can be wiped before returning.
    const bool verified = lock.Verify(*m_candidate);
    SecretText::wipe(*m_candidate);
    m_candidate.reset();
    return verified;
}

void TPasswordForm::FormDestroy()
{
    // Covers a candidate that was entered but not verified.
    if (m_candidate)
        SecretText::wipe(*m_candidate);
    m_candidate.reset();
    Edit1->clear();
}

} // namespace bexa
