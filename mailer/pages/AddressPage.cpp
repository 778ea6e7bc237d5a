/*
 * Holds the address fields and the attachment list of the invoice being mailed, and copies them
 * into the structures used for sending. showRecipient fills in what a rendering proposes, the user
 * may edit it, and address and addSender read the widgets at the moment they are called. The
 * widgets are the only state: the sender's two fields are kept in the settings, while the
 * recipient, the subject and the attachments go with the shown invoice. Edits of an address and a
 * new selection in the list raise changed, and the list's menu only asks through signals.
 */
#include "mailer/pages/AddressPage.h"

#include "mailer/MailServerSettings.h"
#include "mailer/OutgoingInvoice.h"
#include "mailer/RenderedBody.h"
#include "platform/core/ProgramFolder.h"
#include "platform/gui/MessageBoxPort.h"

#include <QFileDialog>
#include <QAction>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QVBoxLayout>

namespace bexa {

namespace {

const QString addressHint = QStringLiteral("This MUST be an email address with a valid syntax.\n"
                                           "For example: accounts@example.com");

} // namespace

AddressPage::AddressPage(QWidget* parent)
    : MailerPage(parent)
{
    // To above From, each across the page, so a name or an address shows whole before Send.
    auto* toGroup = new QGroupBox(QStringLiteral(" To "), this);
    auto* toForm = new QFormLayout(toGroup);
    editEmailBillName = new QLineEdit(toGroup);
    editEmailBillName->setToolTip(
        QStringLiteral("Enter the name of the person who is receiving this invoice.\nFor example: Pat Customer"));
    editBillEmailAddress = new QLineEdit(toGroup);
    editBillEmailAddress->setToolTip(addressHint);
    toForm->addRow(QStringLiteral("Name"), editEmailBillName);
    toForm->addRow(QStringLiteral("Address"), editBillEmailAddress);
    auto* fromGroup = new QGroupBox(QStringLiteral(" From "), this);
    auto* fromForm = new QFormLayout(fromGroup);
    editFromName = new QLineEdit(fromGroup);
    editFromName->setToolTip(
        QStringLiteral("Enter the name of the person who is sending this invoice.\nFor example: Sam Seller"));
    editFromEmailAddress = new QLineEdit(fromGroup);
    editFromEmailAddress->setToolTip(addressHint);
    fromForm->addRow(QStringLiteral("Name"), editFromName);
    fromForm->addRow(QStringLiteral("Address"), editFromEmailAddress);
    pageLayout()->addWidget(toGroup);
    pageLayout()->addWidget(fromGroup);
    auto* messageGroup = new QGroupBox(QStringLiteral(" Message "), this);
    auto* messageForm = new QFormLayout(messageGroup);
    editEmailSubject = new QLineEdit(messageGroup);
    ListBox1 = new QListWidget(messageGroup);
    // One line of text and a small margin: further attachments are reached by scrolling.
    ListBox1->setFixedHeight(ListBox1->fontMetrics().height() + 6);
    // With this policy the actions added to the list below become its pop-up menu.
    ListBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
    messageForm->addRow(QStringLiteral("Subject"), editEmailSubject);
    messageForm->addRow(QStringLiteral("Attachment(s)"), ListBox1);
    pageLayout()->addWidget(messageGroup);

    // Names and subject are not connected, as hasRecipient, hasSender and hasChosenAttachment do
    // not depend on them.
    connect(editBillEmailAddress, &QLineEdit::textChanged, this, &AddressPage::changed);
    connect(editFromEmailAddress, &QLineEdit::textChanged, this, &AddressPage::changed);
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &AddressPage::changed);
    auto* attach = new QAction(QStringLiteral("Attach File..."), ListBox1);
    auto* detach = new QAction(QStringLiteral("Detach File"), ListBox1);
    connect(attach, &QAction::triggered, this, &AddressPage::attachAsked);
    connect(detach, &QAction::triggered, this, &AddressPage::detachAsked);
    ListBox1->addActions({attach, detach});
    addWhatsThis({editEmailBillName, editBillEmailAddress, editFromName, editFromEmailAddress, editEmailSubject, ListBox1});
}

void AddressPage::restore(const QSettings& store)
{
    // The keys must stay the same as in save, or a stored sender is no longer found.
    restoreText(store, QStringLiteral("editFromEmailAddress.Text"),
                [this](const QString& t) { editFromEmailAddress->setText(t); });
    restoreText(store, QStringLiteral("editFromName.Text"), [this](const QString& t) { editFromName->setText(t); });
}

void AddressPage::save(QSettings& store) const
{
    store.setValue(QStringLiteral("editFromEmailAddress.Text"), editFromEmailAddress->text());
    store.setValue(QStringLiteral("editFromName.Text"), editFromName->text());
}

void AddressPage::showRecipient(const RenderedBody& body)
{
    // Replaces whatever was typed in these three fields; the attachments are not touched.
    editEmailSubject->setText(q(body.subject));
    editEmailBillName->setText(q(body.recipientName));
    editBillEmailAddress->setText(q(body.recipientAddress));
}

void AddressPage::clearRecipient()
{
    editBillEmailAddress->clear();
    editEmailBillName->clear();
    editEmailSubject->clear();
    // The files were chosen for this one invoice; left in the list, they would go out with the
    // next one.
    ListBox1->clear();
}

bool AddressPage::hasRecipient() const
{
    return !editBillEmailAddress->text().isEmpty();
}

bool AddressPage::hasSender() const
{
    return !editFromEmailAddress->text().isEmpty();
}

bool AddressPage::hasChosenAttachment() const
{
    // The current row is -1 when no entry is current.
    return ListBox1->currentRow() >= 0;
}

bool AddressPage::validateRecipient()
{
    return ValidateAddress(editBillEmailAddress);
}

bool AddressPage::validateSender()
{
    return ValidateAddress(editFromEmailAddress);
}

// Returns true for a valid address only. An empty field is refused without a message, just by
// moving the focus there; other text is named in a message that ends with the field's own tool tip
// as the example of a valid address.
bool AddressPage::ValidateAddress(QLineEdit* edit)
{
    if (MailServerSettings::IsValidAddress(a(edit->text())))
        return true;
    if (!edit->text().isEmpty())
        MessageBoxPort::error(window(), edit->text() + QStringLiteral(" is not a valid email address.\n\r\n\r")
                                            + edit->toolTip());
    // Done after the message box has closed, so that the focus ends up in the field to be
    // corrected.
    if (edit->isEnabled())
        edit->setFocus();
    return false;
}

void AddressPage::address(OutgoingInvoice& invoice) const
{
    invoice.recipientAddress = a(editBillEmailAddress->text());
    invoice.recipientName = a(editEmailBillName->text());
    invoice.subject = a(editEmailSubject->text());
    // The files are appended to what the invoice already holds, so calling this twice on the same
    // invoice would attach each of them twice.
    for (int row = 0; row < ListBox1->count(); ++row)
        invoice.attachments.emplace_back(ListBox1->item(row)->text().toStdString());
}

void AddressPage::addSender(MailServerSettings& settings) const
{
    // Only the address and the name are written; the other settings stay as the caller loaded
    // them.
    settings.fromAddress = a(editFromEmailAddress->text());
    settings.fromName = a(editFromName->text());
}

bool AddressPage::attachFile(const std::string& number)
{
    const QString file = QFileDialog::getOpenFileName(
        window(), QStringLiteral("Attach a File to Invoice ") + q(number),
        QString::fromStdString(ProgramFolder::path().string()), QStringLiteral("Any File (*)"));
    // The dialog gives an empty name when it is cancelled.
    if (file.isEmpty())
        return false;
    // Tested at the time of choosing, so that the user hears of an unreadable file while still
    // able to pick another.
    if (!QFileInfo(file).isReadable()) {
        MessageBoxPort::error(window(), QStringLiteral("Could not attach file ") + file);
        return false;
    }
    ListBox1->addItem(file);
    return true;
}

void AddressPage::detachFile()
{
    const int row = ListBox1->currentRow();
    // takeItem removes the entry from the list and passes its ownership to the caller, so it has
    // to be deleted here.
    if (row >= 0)
        delete ListBox1->takeItem(row);
}

} // namespace bexa
