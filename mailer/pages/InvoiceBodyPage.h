#pragma once

#include "mailer/RenderedBody.h"
#include "mailer/pages/MailerPage.h"

class QPlainTextEdit;

namespace bexa {

class IniFile;
struct LoadedInvoice;

// The View Invoice page: the loaded invoice rendered as the text of its e-mail. After a
// rendering the text may be edited, except its first line, the seller's name.
class InvoiceBodyPage : public MailerPage {
    Q_OBJECT
public:
    explicit InvoiceBodyPage(QWidget* parent);

    // Renders the invoice as the settings say, previewing it as well when they ask for that
    // and mayPreview. An invoice whose amounts cannot be computed is not shown: false.
    bool render(const LoadedInvoice& invoice, const IniFile& settings, bool mayPreview);
    void clear();
    // The loaded invoice is rendered here, so it may be sent.
    bool isRendered() const { return m_rendered; }
    const RenderedBody& body() const { return m_body; }
    bool hasBody() const;
    // The text as shown, edits included.
    std::vector<std::string> lines() const;
    // File, Export...: the text as shown to a text file the user picks.
    void menuExportClick();

    QPlainTextEdit* memoInvoiceBody = nullptr;

signals:
    // The body was emptied by a rendering that failed.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void memoInvoiceBodyExit();

    RenderedBody m_body;
    bool m_rendered = false;
};

} // namespace bexa
