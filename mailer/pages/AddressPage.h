#pragma once

#include "mailer/pages/MailerPage.h"

class QLineEdit;
class QListWidget;

namespace bexa {

struct MailServerSettings;
struct OutgoingInvoice;
struct RenderedBody;

// The Address EMail page: who gets the shown invoice, who sends it, its subject and the
// files attached to it.
class AddressPage : public MailerPage {
    Q_OBJECT
public:
    explicit AddressPage(QWidget* parent);

    // The sender's fields as kept in the window's group of the user's settings.
    void restore(const QSettings& store);
    void save(QSettings& store) const;

    // What a rendering proposes for the invoice.
    void showRecipient(const RenderedBody& body);
    // Empties what belongs to the shown invoice; the sender stays.
    void clearRecipient();
    bool hasRecipient() const;
    bool hasSender() const;
    bool hasChosenAttachment() const;
    // Each says why its address is no address and takes the focus to it.
    bool validateRecipient();
    bool validateSender();
    // The invoice addressed as the page says, with its attachments.
    void address(OutgoingInvoice& invoice) const;
    void addSender(MailServerSettings& settings) const;
    // Asks for a file to attach to the invoice; true when one is attached.
    bool attachFile(const std::string& number);
    void detachFile();

    QLineEdit* editEmailBillName = nullptr;
    QLineEdit* editBillEmailAddress = nullptr;
    QLineEdit* editFromName = nullptr;
    QLineEdit* editFromEmailAddress = nullptr;
    QLineEdit* editEmailSubject = nullptr;
    QListWidget* ListBox1 = nullptr;

signals:
    // An address or the chosen attachment changed.
    void changed();
    // The attachment list's pop-up menu.
    void attachAsked();
    void detachAsked();

private:
    bool ValidateAddress(QLineEdit* edit);
};

} // namespace bexa
