#pragma once

#include "wizard/InvoiceFiler.h"

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace bexa {

class CustomerFileStep;
class CustomerPicker;
class LineItemGrid;
class ProductFileStep;

// Asks, as an invoice is filed, which of the customer and product data changed on it is
// written back into the data files: a file this user may only read is offered nothing.
class WriteBackQuestions {
public:
    WriteBackQuestions(CustomerFileStep& customerFile, CustomerPicker& picker, ProductFileStep& productFile,
                       QWidget* parent);

    // A customer or bill-to block the user changed.
    std::optional<DataWriteBack> planCustomerWriteBack(bool changed, const std::vector<std::string>& lines);
    // The items' products; headings: the item list's headings of the product's fields.
    std::vector<DataWriteBack> planProductWriteBacks(const LineItemGrid& items,
                                                     const std::vector<std::string>& headings);

private:
    CustomerFileStep& m_customerFile;
    CustomerPicker& m_picker;
    ProductFileStep& m_productFile;
    QWidget* m_parent;
};

} // namespace bexa
