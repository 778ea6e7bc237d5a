#pragma once

#include "invoice/InvoiceDocument.h"
#include "platform/core/IniFile.h"

#include <QDialog>
#include <QPageSize>

#include <memory>

namespace bexa {

class InvoiceRenderer;
class TReportWorks;
class TRWProgress;

// The form through which every program turns an invoice, an envelope or a digest into a
// printed document. A caller fills the public data (InvoiceDocument), then either shows
// the form modally as a preview (Destination dPreview) or sets the destination of
// ReportWorks1 to dPrinter or dFile and calls FormActivate: that lays the document out
// once without ever showing the form. The layout itself lives in InvoiceRenderer.
class TInvoiceForm : public QDialog, public InvoiceDocument {
    Q_OBJECT

public:
    // Opens bexawiz.ini and products.mem in the program folder and empties the reprint
    // texts; an unusable products.mem throws IoError.
    explicit TInvoiceForm(QWidget* parent = nullptr);
    ~TInvoiceForm() override;

    // The report component: callers set its Destination and, for a print file, FileName
    // ("bexawiz.prn" by default).
    TReportWorks* const ReportWorks1;
    // The progress window the layout drives; callers may use it while they fill the form.
    TRWProgress* const RWProgress1;

    // The render entry: selects the format stored in the settings (an invoice format,
    // never the envelope), reads zoom, MaxLineItems and the Show flags, and lays out.
    void FormActivate();
    // Lays the document out by mode and format to the report's destination.
    void Render();
    // The report's OnNewPage: the head of every further page.
    void ReportWorks1NewPage();

    // The chosen format: the index into InvoiceFormats (0..8, 8 the envelope). Choosing
    // one changes nothing else; ApplyFormatPage sets its page.
    int FormatIndex() const { return m_formatIndex; }
    void SetFormatIndex(int index);
    // The page of a format: the landscape envelope, else the portrait invoice paper, with
    // the format's margins.
    void ApplyFormatPage(int index);
    // The paper of the invoice formats: A4 when the settings say so, else letter. A new
    // form starts on it.
    QPageSize InvoicePaper() const;
    // Item rows per page (the MaxLineItems control), kept within 1..13.
    int MaxLineItemsPerPage() const { return m_maxLineItems; }
    void SetMaxLineItemsPerPage(int rows);
    // The form's settings file, bexawiz.ini in the program folder.
    IniFile& Settings() { return m_settings; }

    // [Report] ZoomIncrement as FormActivate read it.
    int FZoomIncrement = 10;

signals:
    // A layout has ended: the page count and current page of ReportWorks1 are its own.
    void LaidOut();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The print job's name as the printer queue lists it: the invoice number, or the
    // digest's title.
    QString jobTitle() const;

    IniFile m_settings;
    std::unique_ptr<InvoiceRenderer> m_renderer;
    int m_formatIndex = 0;
    int m_maxLineItems = 10;
    bool m_showTax1 = false;
    bool m_showTax2 = false;
    bool m_showShipping = false;
};

} // namespace bexa
