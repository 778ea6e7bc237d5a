#include "invoice/tests/windows/PreviewFixture.h"

#include "invoice/TInvoiceForm.h"
#include "platform/core/DateTime.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <fstream>
#include <iterator>

namespace bexa::testsupport {

void fillInvoice(TInvoiceForm& form, int itemCount)
{
    form.FCompanyLines = {"Hill Valley Supplies", "12 Clock Tower Square", "Suite 4",
                          "Hill Valley, CA 95420", "Phone: 555-0100", "www.example.com"};
    form.FBillToLines = {"Emmett Brown", "Brown Labs", "1640 Riverside Drive",
                         "Hill Valley, CA 95420"};
    form.FShipToLines = {"Marty McFly", "McFly Family", "9303 Lyon Drive", "Hill Valley, CA"};
    form.FLineItems.clear();
    for (int i = 1; i <= itemCount; ++i) {
        TLineItem item;
        item.ProductID = "P-" + std::to_string(100 + i);
        item.ProductName = "Flux part " + std::to_string(i);
        item.Description = "Capacitor housing, size " + std::to_string(i);
        item.UnitCost = 12.5 + i;
        item.Quantity = i % 3 + 1;
        form.FLineItems.push_back(item);
    }
    form.FItemCount = itemCount;
    form.FEditable = true;
    form.FDocumentTitle = "INVOICE";
    form.FTerms = "Net 30";
    form.FShipVia = "UPS Ground";
    form.FInvoiceNumber = "10021";
    form.FNotations = "Thank you for your business";
    form.FStatementMessage = "Payment due on receipt";
    form.FInvoiceDate = DateTime::encodeDate(2026, 12, 17);
}

ModalAnswerer::ModalAnswerer(std::function<void(QWidget& dialog)> action)
    : m_timer(std::make_unique<QTimer>())
    , m_action(std::move(action))
{
    m_timer->setInterval(20);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] {
        // A tick with no modal dialog does nothing. The action should close the dialog, since one
        // left open is answered and counted again on a later tick.
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            ++m_answered;
            m_action(*dialog);
        }
    });
    m_timer->start();
}

// Defined here because the header only forward-declares QTimer, and unique_ptr needs the complete
// type to delete it.
ModalAnswerer::~ModalAnswerer() = default;

std::string fileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace bexa::testsupport
