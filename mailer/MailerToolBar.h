#pragma once

#include <QWidget>

namespace bexa {

class TTransparentButton;

// The mailer's tool bar panel: flat glyph buttons for opening, listing, viewing and sending
// invoices, leaving, and help at the right.
class MailerToolBar : public QWidget {
    Q_OBJECT
public:
    explicit MailerToolBar(QWidget* parent);

    TTransparentButton* tbtnOpenInvoiceLogFile = nullptr;
    TTransparentButton* tbtnSearchInvoices = nullptr;
    TTransparentButton* tbtnLoadAllInvoices = nullptr;
    TTransparentButton* tbtnViewInvoice = nullptr;
    TTransparentButton* tbtnEmailInvoice = nullptr;
    TTransparentButton* tbtnExit = nullptr;
    TTransparentButton* tbtnHelp = nullptr;

signals:
    void mouseEntered();

protected:
    void enterEvent(QEnterEvent* event) override;
};

} // namespace bexa
