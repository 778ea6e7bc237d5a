/*
 * Renders a loaded invoice into an editable text and guards the first line of that text. render
 * keeps the result in m_body and sets m_rendered only when it succeeded; clear and a failed
 * rendering reset both. When the text loses the focus, the event filter queues
 * memoInvoiceBodyExit, which compares the first line with the company name in m_body and puts the
 * name back if it differs. Export and lines read the text as edited, not m_body.
 */
#include "mailer/pages/InvoiceBodyPage.h"

#include "logs/InvoicePrinting.h"
#include "mailer/InvoiceBodyRenderer.h"
#include "mailer/MailerWidgets.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/WaitCursor.h"
#include "records/RecordBytes.h"
#include "records/UncomputableInvoice.h"
#include "report/TProgressForm.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

namespace bexa {

InvoiceBodyPage::InvoiceBodyPage(QWidget* parent)
    : MailerPage(parent)
{
    memoInvoiceBody = MailerWidgets::bodyMemo(this);
    memoInvoiceBody->setToolTip(QStringLiteral("This is where the invoice created in BexaWiz 98\n"
                                               "is displayed in email format. This is exactly how\n"
                                               "the invoice will appear in the recipient's email \nmessage."));
    memoInvoiceBody->installEventFilter(this);
    pageLayout()->addWidget(memoInvoiceBody);
    addWhatsThis({memoInvoiceBody});
}

bool InvoiceBodyPage::render(const LoadedInvoice& invoice, const IniFile& settings, bool mayPreview)
{
    const InvoiceBodyRenderer renderer = InvoiceBodyRenderer::FromSettings(settings);
    try {
        // The wait cursor and the progress window live in the try block only, so both are gone
        // before an error message or the preview opens.
        const WaitCursor wait;
        TProgressForm progress(window());
        progress.setText(q(RecordBytes::cut(invoice.record.SoldTo.Name + " Invoice...", 41)));
        progress.setMinimum(0);
        progress.setMaximum(20);
        progress.setPosition(1);
        progress.showCentred();
        m_body = renderer.render(invoice, [&progress](int step) { progress.setPosition(step); });
    } catch (const std::exception& error) {
        // An invoice whose amounts cannot be computed is not shown, and nothing of it is sent.
        m_rendered = false;
        m_body = RenderedBody();
        memoInvoiceBody->clear();
        emit changed();
        // m_rendered is already false here, so a focus change caused by the message does not start
        // the company name check.
        MessageBoxPort::error(window(), q(UncomputableInvoice{invoice.record.InvoiceNumber, error.what()}.text()));
        return false;
    }
    if (renderer.settings().printPreview && mayPreview)
        InvoicePrinting::preview(invoice, window());
    QStringList lines;
    for (const std::string& line : m_body.lines)
        lines << q(line);
    memoInvoiceBody->setPlainText(lines.join(QLatin1Char('\n')));
    // Set only after the text is in place, so the check on leaving the body compares text and name
    // of the same rendering.
    m_rendered = true;
    memoInvoiceBody->setReadOnly(false);
    return true;
}

void InvoiceBodyPage::clear()
{
    m_rendered = false;
    m_body = RenderedBody();
    memoInvoiceBody->clear();
    // Without a rendered invoice there is nothing to edit; render lifts this again.
    memoInvoiceBody->setReadOnly(true);
}

bool InvoiceBodyPage::hasBody() const
{
    // Looks at the text, not at m_rendered: a rendered invoice whose text the user deleted has no
    // body.
    return !memoInvoiceBody->document()->isEmpty();
}

void InvoiceBodyPage::menuExportClick()
{
    saveLines(QStringLiteral("Export Invoice File"), lines());
}

std::vector<std::string> InvoiceBodyPage::lines() const
{
    return linesOf(*memoInvoiceBody);
}

bool InvoiceBodyPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == memoInvoiceBody && event->type() == QEvent::FocusOut) {
        // A menu opened over the body takes the focus for a moment only. Any other exit
        // is checked once the focus change is done: a message box shown inside it runs
        // while the menu bar is still handling the key that moved the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The timer is bound to the page, so a page destroyed in the meantime gets no call.
        if (reason != Qt::MenuBarFocusReason && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, &InvoiceBodyPage::memoInvoiceBodyExit);
    }
    return MailerPage::eventFilter(watched, event);
}

void InvoiceBodyPage::memoInvoiceBodyExit()
{
    if (!m_rendered)
        return;
    // The comparison is exact: a first line edited from "ABC" to "ABCD" or to "abc" is put back to
    // "ABC".
    const std::vector<std::string> shown = lines();
    if (!shown.empty() && shown.front() == m_body.companyName)
        return;
    QApplication::beep();
    MessageBoxPort::show(window(), {QStringLiteral("Warning"), QStringLiteral("Incorrect Company Name."),
                                    QMessageBox::Warning, QMessageBox::Ok});
    QTextCursor cursor(memoInvoiceBody->document());
    cursor.movePosition(QTextCursor::Start);
    // Keeping the anchor selects the first line from start to end, and insertText then replaces
    // just that selection; the lines below keep their edits.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(q(m_body.companyName));
}

} // namespace bexa
