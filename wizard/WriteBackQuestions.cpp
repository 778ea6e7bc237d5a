/*
 * Works out which customer and product data typed on an invoice should go back into the data
 * files, asking the user about each change. Nothing is written here: both methods return
 * DataWriteBack plans holding the record's index, the new lines and the old ones. They follow the
 * same order: drop what is unchanged, then drop what cannot be written and say so, and only then
 * ask. A plan without an index stands for a new record.
 */
#include "wizard/WriteBackQuestions.h"

#include "platform/core/Formatting.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/MessageBoxPort.h"
#include "records/CustomerRoutines.h"
#include "records/DataFileNames.h"
#include "records/ProductRoutines.h"
#include "records/StringHelpers.h"
#include "wizard/CustomerPicker.h"
#include "wizard/DataFileCheck.h"
#include "wizard/LineItemGrid.h"
#include "wizard/TNewDataForm.h"
#include "wizard/steps/CustomerFileStep.h"
#include "wizard/steps/ProductFileStep.h"

namespace bexa {

namespace {

QString qs(std::string_view text)
{
    return AnsiText::toQString(text);
}

// Why data changed on the invoice is not written back to a data file.
QString onlyReadable(const std::filesystem::path& file, const std::string& what)
{
    return QStringLiteral("\"") + QString::fromStdString(file.filename().string())
        + QStringLiteral("\" may only be read here, so ") + qs(what)
        + QStringLiteral(" is not stored in it. The invoice is filed without it.");
}

} // namespace

// Keeps references to the two file steps and the picker, so these have to outlive this object.
WriteBackQuestions::WriteBackQuestions(CustomerFileStep& customerFile, CustomerPicker& picker,
                                       ProductFileStep& productFile, QWidget* parent)
    : m_customerFile(customerFile)
    , m_picker(picker)
    , m_productFile(productFile)
    , m_parent(parent)
{
}

std::optional<DataWriteBack> WriteBackQuestions::planCustomerWriteBack(bool changed,
                                                                      const std::vector<std::string>& lines)
{
    const std::optional<CustomerFile>& customerFile = m_customerFile.file();
    // The test for empty lines also protects the uses of lines[0], the name the records are looked
    // up by.
    if (!changed || lines.empty() || !customerFile)
        return std::nullopt;
    // An address equal to a stored record of that contact is no change.
    for (const std::size_t index : m_customerFile.customers().namedExactly(lines[0])) {
        if (SameLines(lines, AddressBlockToLines(m_customerFile.customers().record(index))))
            return std::nullopt;
    }
    // A file kept by someone else is offered nothing to write; the invoice is filed all the same.
    if (!DataFileCheck::writable(customerFile->file())) {
        MessageBoxPort::information(m_parent, onlyReadable(customerFile->file(), "the address of " + lines[0]));
        return std::nullopt;
    }
    const std::string file = "\"" + m_customerFile.shortName() + "\"?";
    // The second line, if there is one, goes along to the picker. No result ends the question; an
    // index equal to the record count means a new record.
    const std::optional<std::size_t> index
        = m_picker.PickCustomerRecord(lines[0], false, lines.size() > 1 ? lines[1] : std::string());
    if (!index)
        return std::nullopt;
    std::vector<std::string> old;
    // An index past the last record leaves old empty, and the code below takes that as the sign
    // for adding.
    if (*index < m_customerFile.customers().count())
        old = AddressBlockToLines(m_customerFile.customers().record(*index));
    // The picked record may have another name than lines[0], so it was not necessarily covered by
    // the loop above.
    if (SameLines(lines, old))
        return std::nullopt;
    TNewDataForm form(m_parent);
    form.SetQuestion(qs("Update Record in " + file));
    form.SetTitle(QStringLiteral("Changed Customer Data"));
    form.SetUpdatedLabel(QStringLiteral("Update Record"));
    if (old.empty()) {
        form.SetQuestion(qs("Add New Record to " + file));
        form.SetTitle(QStringLiteral("Added Customer Data"));
        form.SetUpdatedLabel(QStringLiteral("Add Record"));
        form.SetOKCaption(QStringLiteral("&Add"));
    }
    form.ShowUpdated({}, lines);
    form.ShowOriginal({}, old);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    // For a new record the index is dropped: with 12 records, a picked index of 12 becomes nullopt
    // and old is empty.
    return DataWriteBack{old.empty() ? std::nullopt : index, lines, old};
}

std::vector<DataWriteBack> WriteBackQuestions::planProductWriteBacks(const LineItemGrid& items,
                                                                     const std::vector<std::string>& headings)
{
    std::vector<DataWriteBack> writes;
    const std::optional<ProductFile>& productFile = m_productFile.file();
    ProductIndex& productIndex = m_productFile.products();
    if (!productFile)
        return writes;
    // The lines of a product include its search keyword, which has a file of its own, so both
    // files have to be writable.
    const bool writable = DataFileCheck::writable(productFile->file())
        && DataFileCheck::writable(DataFileNames::keywordFileOf(productFile->file()));
    std::vector<std::string> notStored;
    // Item rows count from 1. Nothing is written during the loop, so two rows with the same ID are
    // each compared with the record as it is stored now.
    for (int r = 1; r <= items.itemCount(); ++r) {
        const LineItemGrid::Row& cells = items.row(r);
        if (cells[LineItemGrid::ID].empty())
            continue;
        const std::optional<std::size_t> found = productIndex.findByID(cells[LineItemGrid::ID]);
        // The order has to match that of ProductToLines, since the form shows both side by side
        // under the same headings. Tax2 is at index 5, which the discount case below relies on.
        std::vector<std::string> lines{cells[LineItemGrid::ID],       cells[LineItemGrid::Name],
                                       cells[LineItemGrid::Description], cells[LineItemGrid::UnitCost],
                                       cells[LineItemGrid::Tax1],     cells[LineItemGrid::Tax2],
                                       cells[LineItemGrid::Keyword]};
        // A line's discount (a negative Tax2) belongs to this invoice, not to the product:
        // the product keeps its own second tax.
        if (items.isDiscount(r))
            lines[5] = found ? Format::floatToStr(productIndex.record(*found).Tax2) : "0";
        try {
            // For an unknown ID the index passed is the record count, one past the last record.
            if (!ProductChanged(*productFile, lines, found.value_or(productFile->count())))
                continue;
        } catch (const ConvertError&) {
            // A row whose amounts cannot be converted to numbers is passed over without a
            // question; the other rows are still looked at.
            continue;
        }
        if (!writable) {
            // Collected so that one message after the loop names the products together, such as
            // "A1, B2", in place of a message for each row.
            notStored.push_back(cells[LineItemGrid::ID]);
            continue;
        }
        TNewDataForm form(m_parent);
        form.SetTitle(QStringLiteral("New Product Data"));
        form.SetUpdatedLabel(QStringLiteral("New Product Record"));
        if (found) {
            form.ShowOriginal(headings, ProductToLines(productIndex.record(*found)));
            form.SetUpdatedLabel(QStringLiteral("Updated Record"));
            form.SetTitle(QStringLiteral("Changed Product Data"));
        } else {
            form.ShowOriginal(headings, {});
        }
        form.ShowUpdated(headings, lines);
        form.SetQuestion(qs("Update Record in " + m_productFile.shortName() + "?"));
        // Declining drops this product only, and the loop goes on. The old lines stay empty for a
        // product that was not found.
        if (form.exec() == QDialog::Accepted)
            writes.push_back({found, lines, found ? ProductToLines(productIndex.record(*found)) : std::vector<std::string>()});
    }
    if (!notStored.empty()) {
        std::string products;
        for (const std::string& id : notStored)
            products += (products.empty() ? "" : ", ") + id;
        MessageBoxPort::information(m_parent, onlyReadable(productFile->file(), "the product data of " + products));
    }
    return writes;
}

} // namespace bexa
