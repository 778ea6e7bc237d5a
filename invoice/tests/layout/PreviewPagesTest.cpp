/*
 * Checks that the on-screen preview and the printed PDF put the same rows on the same pages. The
 * invoice is printed once and each page is reduced to its row names and subtotal caption. Then,
 * for several zooms, a form lays out the same invoice through an output factory that supplies a
 * recording preview, and each page rendered there is reduced and compared in the same way.
 */
#include "invoice/tests/layout/InvoicePrintFixture.h"

#include "invoice/TInvoiceForm.h"
#include "report/PreviewOutput.h"
#include "report/QtTextMetrics.h"
#include "report/RecordingCanvas.h"
#include "report/ReportOutputFactory.h"
#include "report/TReportWorks.h"

#include <QRegularExpression>

namespace bexa::testsupport {
namespace {

// The preview as the form lays it out, with the texts of the shown page noted instead of
// painted.
class NotedPreview : public ReportOutput {
public:
    // Measuring and page size go to the real preview output, so pages break as they would on
    // screen; only the drawing is diverted to the recording canvas.
    DeviceMetrics measure() override { return m_preview.measure(); }
    Canvas& canvas() override { return m_canvas; }
    void resizePage(QSize size) override { m_preview.resizePage(size); }
    // Each job starts with an empty recording, so texts() returns what the latest job drew and not
    // the pages before it.
    void beginJob(const QString&) override { m_canvas.clear(); }
    void beginSheet() override {}
    void endJob() override {}
    void abortJob() override {}

    QStringList texts() const
    {
        QStringList drawn;
        for (const DrawCall& call : m_canvas.callsOf(DrawCall::Text))
            drawn << call.text;
        return drawn;
    }

private:
    PreviewOutput m_preview;
    QtTextMetrics m_metrics;
    // Declared after m_metrics because it is built from it, and members are built in the order of
    // declaration.
    RecordingCanvas m_canvas{m_metrics};
};

class NotedPreviews : public ReportOutputFactory {
public:
    explicit NotedPreviews(NotedPreview*& made) : m_made(made) {}
    std::unique_ptr<ReportOutput> create(TDestination destination, const std::filesystem::path& file) override
    {
        if (destination != dPreview)
            return QtOutputFactory().create(destination, file);
        auto preview = std::make_unique<NotedPreview>();
        // The test gets a plain pointer for reading, while ownership passes to the caller with the
        // return value.
        m_made = preview.get();
        return preview;
    }

private:
    NotedPreview*& m_made;
};

// The item names ("Row01" ...) in a page's text, in order, and the page's subtotal caption.
std::string rowsIn(const QString& page)
{
    static const QRegularExpression row(QStringLiteral("\\bRow\\d\\d\\b|Subtotal \\(\\d+ Items\\)"));
    QStringList rows;
    for (const QRegularExpressionMatch& match : row.globalMatch(page)) {
        // An item's name is printed in more than one cell, so repeats are dropped. A page might
        // give "Row01 Row02 Subtotal (2 Items)".
        if (!rows.contains(match.captured()))
            rows << match.captured();
    }
    return rows.join(QLatin1Char(' ')).toStdString();
}

class PreviewPagesTest : public InvoicePrintFixture {
protected:
    // Ten lines whose descriptions wrap in their cells.
    static InvoiceDocument wrappingInvoice()
    {
        std::vector<TLineItem> items;
        for (int i = 1; i <= 10; ++i) {
            // Padded to two digits, since rowsIn looks for exactly two after "Row".
            const std::string name = (i < 10 ? "Row0" : "Row") + std::to_string(i);
            TLineItem line = item(name, 1, 13.5 + i);
            line.ProductName = name;
            line.Description = "Heavy duty galvanised junction box with cover " + std::to_string(i);
            items.push_back(line);
        }
        return invoice(std::move(items));
    }
};

// The preview breaks pages after the same rows as the print, at the installed zoom and at
// full size: the page totals the customer reads are the printed ones.
TEST_F(PreviewPagesTest, ThePreviewHasThePrintedRowsOnEveryPage)
{
    std::vector<std::string> printed;
    for (const QString& page : pages(print(wrappingInvoice())))
        printed.push_back(rowsIn(page));
    // A single page would have no break to compare.
    ASSERT_GT(printed.size(), 1u);
    ASSERT_NE(printed.front().find("Subtotal ("), std::string::npos) << printed.front();

    for (int zoom : {70, 100, 45, 133}) {
        SCOPED_TRACE(zoom);
        settings().writeInteger("Report", "Zoom", zoom);
        TInvoiceForm form;
        const std::string dateFormat = form.FDateFormat;
        // This overwrites the form's date format with the document's empty one, hence the copy
        // kept around it.
        static_cast<InvoiceDocument&>(form) = wrappingInvoice();
        form.FDateFormat = dateFormat;
        NotedPreview* preview = nullptr;
        // Must be in place before FormActivate lays the document out. The pointer stays null until
        // the report asks the factory for a preview.
        form.ReportWorks1->SetOutputFactory(std::make_unique<NotedPreviews>(preview));
        form.FormActivate();
        ASSERT_EQ(form.ReportWorks1->PageTotal(), static_cast<int>(printed.size()));
        for (int page = 1; page <= form.ReportWorks1->PageTotal(); ++page) {
            form.ReportWorks1->SetCurrentPage(page);
            form.Render();
            ASSERT_TRUE(preview);
            EXPECT_EQ(rowsIn(preview->texts().join(QLatin1Char(' '))), printed[static_cast<std::size_t>(page - 1)])
                << "page " << page;
        }
    }
}

} // namespace
} // namespace bexa::testsupport
