#pragma once

#include "invoice/InvoiceDocument.h"
#include "platform/gui/tests/ProgramFolderTest.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bexa {
class TInvoiceForm;
}

namespace bexa::testsupport {

// Prints documents through a hidden invoice form to a PDF print file in the scratch
// program folder and reads the file back with poppler's tools.
class InvoicePrintFixture : public ProgramFolderTest {
public:
    // An item of the tests' usual kind: ID, name and description from the name.
    static TLineItem item(const std::string& name, long double quantity, double unitCost,
                          double tax1 = 0, double tax2 = 0);
    // A filled document: title INVOICE, number 1001, bill-to and ship-to blocks.
    static InvoiceDocument invoice(std::vector<TLineItem> items);

protected:
    void SetUp() override;

    // Lays the document out in the format with FormActivate (or, for the envelope, the
    // format's page) and returns the print file.
    // prepare runs on the new form, before the layout.
    std::filesystem::path print(InvoiceDocument document, int format = 0,
                                const std::function<void(TInvoiceForm&)>& prepare = {});

    // pdftotext -layout, one entry per page.
    static QStringList pages(const std::filesystem::path& pdf);
    static QString text(const std::filesystem::path& pdf);
    // "Page size: ..." and the other lines of pdfinfo.
    static QString info(const std::filesystem::path& pdf);
    static QString fonts(const std::filesystem::path& pdf);
    // Words that stand off the paper or on one another, from pdftotext -bbox.
    static QStringList misplacedWords(const std::filesystem::path& pdf);
    static QString run(const QString& program, const QStringList& arguments);

    int m_printed = 0;
};

} // namespace bexa::testsupport
