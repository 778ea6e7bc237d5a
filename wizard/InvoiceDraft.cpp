/*
 * Holds one invoice while it is being filled in and turns it into the records to be filed. reset
 * and applyDefaults prepare it, the entry methods check typed amounts against the totals before
 * taking them, and filingRequest gathers the header, overflow and item records. Deposit and
 * shipping are kept as texts and become numbers when used. The terms steer the deposit: paid terms
 * put in an automatic one, and m_depositBeforePaid keeps the user's own for the way back.
 */
#include "wizard/InvoiceDraft.h"

#include "platform/core/Clock.h"
#include "platform/core/Formatting.h"
#include "platform/core/ProgramFolder.h"
#include "records/CustomerRoutines.h"
#include "records/InvoiceCalculator.h"
#include "records/Real48.h"
#include "records/RecordBytes.h"
#include "records/SettingsCatalogue.h"
#include "records/StringHelpers.h"
#include "records/TermsList.h"
#include "records/TextList.h"
#include "wizard/InvoiceNumbering.h"

#include <algorithm>

namespace bexa {

namespace {

// Gives -1 for a text not in the list; entryAt turns -1 into an empty text, so a lost selection
// reads as none.
int positionOf(const std::vector<std::string>& list, std::string_view text)
{
    const auto found = std::find(list.begin(), list.end(), text);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

std::string entryAt(const std::vector<std::string>& list, int index)
{
    if (index < 0 || index >= static_cast<int>(list.size()))
        return {};
    return list[static_cast<std::size_t>(index)];
}

// Parses a number field: empty reads 0; a text that is not a number gives nothing.
std::optional<long double> fieldValue(std::string_view text)
{
    if (Trim(text).empty())
        return 0.0L;
    return Format::tryStrToFloat(text);
}

// A value no 6-byte real holds reads 0, as a text that is no number does: it is refused
// where it is typed, and only a hand-edited settings file brings one.
long double storedValue(std::string_view text)
{
    long double stored = 0;
    // stored keeps its 0 unless the rounding returns a value.
    if (const std::optional<long double> value = fieldValue(text))
        Money::sumsFit([&] { stored = Real48::round(*value); });
    return stored;
}

} // namespace

InvoiceDraft::InvoiceDraft(SettingsCatalogue& settings)
    : m_settings(settings)
{
    reset();
}

// Leaves the type and terms lists, the carrier, the shipping cost and the deposit kind alone;
// applyDefaults deals with those.
void InvoiceDraft::reset()
{
    customerLines.clear();
    billToLines.clear();
    customerName.clear();
    billToName.clear();
    customerChanged = billToChanged = billToCopied = false;
    items.reset();
    depositText = "0.00";
    depositDate = Clock::today();
    m_depositBeforePaid.reset();
    numberText.clear();
    number.clear();
    startStamp.clear();
    initials.clear();
    notations = m_settings.notation();
    statement = m_settings.statementMessage();
    saved = false;
    m_finishedPrint.reset();
}

void InvoiceDraft::startItems()
{
    // Only the first call takes a stamp: it goes into the invoice number, which must not change
    // when the items are entered again.
    if (startStamp.empty())
        startStamp = InvoiceNumbering::startStamp();
}

// While the bill-to block counts as a copy, entering it copies the customer afresh, so a corrected
// customer address reaches it.
void InvoiceDraft::enterBillTo()
{
    if (billToLines.empty() || billToCopied) {
        billToLines = customerLines;
        billToName = customerName;
        billToCopied = true;
    }
}

// Puts the name in front of the address: "Ann" and {"1 Elm St"} give {"Ann", "1 Elm St"}, the form
// customerLines must have for the comparison. A difference ends the copying.
void InvoiceDraft::leaveBillTo(std::vector<std::string> billToAddress)
{
    billToAddress.insert(billToAddress.begin(), billToName);
    billToLines = std::move(billToAddress);
    if (billToLines != customerLines)
        billToCopied = false;
}

void InvoiceDraft::setDocumentTypes(std::vector<std::string> types)
{
    // The selection follows its text, not its position; a text gone from the new list leaves the
    // index at -1.
    const std::string selected = documentType();
    documentTypes = std::move(types);
    typeIndex = positionOf(documentTypes, selected);
}

void InvoiceDraft::setTermsList(std::vector<std::string> list)
{
    const std::string selected = termsText();
    terms = std::move(list);
    termsIndex = positionOf(terms, selected);
}

// The order counts. Choosing the document type also selects terms, which the default terms then
// replace. The deposit is set after both, since selectTerms can put back the one kept before paid
// terms. An unknown default type falls back to index 0.
void InvoiceDraft::applyDefaults(bool purchaseOrderMode)
{
    if (positionOf(documentTypes, otherType) < 0)
        documentTypes.emplace_back(otherType);
    applyRegion(purchaseOrderMode);
    // A default type renamed by the region (INVOICE in Australia) is the first type.
    const bool termsAdded = chooseDocumentType(std::max(positionOf(documentTypes, m_settings.defaultInvoiceType()), 0));
    const int defaultTerms = positionOf(terms, m_settings.defaultTerms());
    if (defaultTerms >= 0)
        selectTerms(defaultTerms);
    shipVia = RecordBytes::cut(m_settings.defaultCarrier(), OverflowRecord::ShipViaLength);
    shippingText = m_settings.defaultShipCost();
    // No default cost: the default carrier's remembered cost, as choosing it would give.
    if (storedValue(shippingText) == 0)
        shippingText = m_settings.shippingCharge(shipVia);
    depositKind = DepositKind::Percentage;
    depositText = m_settings.defaultDepositText();
    // A default percentage outside 0..100 (a hand-edited or older settings file) is taken
    // as the deposit field takes a typed one: a negative deposit would be filed as a credit.
    if (const std::optional<long double> value = fieldValue(depositText); value && (*value < 0 || *value > 100))
        commitDeposit(depositText);
    // Dropped so that a later change of terms cannot bring back the previous invoice's deposit.
    m_depositBeforePaid.reset();
    if (termsAdded)
        saveTermsList();
}

// Renames the first entry in place; purchase order mode wins over the region.
void InvoiceDraft::applyRegion(bool purchaseOrderMode)
{
    if (documentTypes.empty())
        documentTypes.emplace_back();
    std::string first = "INVOICE";
    if (m_settings.region() == "Australia")
        first = "TAX INVOICE";
    if (purchaseOrderMode)
        first = "PURCHASE ORDER";
    documentTypes.front() = first;
}

void InvoiceDraft::selectDocumentType(int index)
{
    if (chooseDocumentType(index))
        saveTermsList();
}

// Selects the type and the terms belonging to it and dates the deposit today. The result tells
// whether the terms list grew, so the callers write it to disk only then. An index outside the
// list changes nothing.
bool InvoiceDraft::chooseDocumentType(int index)
{
    if (index < 0 || index >= static_cast<int>(documentTypes.size()))
        return false;
    typeIndex = index;
    depositDate = Clock::today();
    const std::size_t before = terms.size();
    const std::size_t wanted = TermsList::completeForDocumentType(terms, static_cast<std::size_t>(index));
    selectTerms(static_cast<int>(wanted));
    return terms.size() != before;
}

// An empty text keeps the present name, but the first type is selected either way.
void InvoiceDraft::replaceFirstType(std::string text)
{
    if (!text.empty() && !documentTypes.empty())
        documentTypes.front() = std::move(text);
    selectDocumentType(0);
}

void InvoiceDraft::selectTerms(int index)
{
    if (index < 0 || index >= static_cast<int>(terms.size()))
        return;
    termsIndex = index;
    if (termsText() != paidTerms)
        restoreDepositAfterPaid();
}

std::string InvoiceDraft::documentType() const
{
    return entryAt(documentTypes, typeIndex);
}

std::string InvoiceDraft::termsText() const
{
    return entryAt(terms, termsIndex);
}

void InvoiceDraft::saveTermsList() const
{
    TextList::write(ProgramFolder::resolve(TextList::dueItemsFile), terms);
}

void InvoiceDraft::enterCredits()
{
    if (termsText() == paidTerms) {
        // Kept on the first entry only: on a second one the automatic deposit is already in place
        // and would overwrite the user's own.
        if (!m_depositBeforePaid)
            m_depositBeforePaid.emplace(depositKind, depositText);
        depositKind = DepositKind::Percentage;
        depositText = automaticDeposit;
    } else if (depositKind == DepositKind::None) {
        depositKind = DepositKind::Amount;
    }
}

void InvoiceDraft::restoreDepositAfterPaid()
{
    if (!m_depositBeforePaid)
        return;
    // Only an untouched automatic deposit is replaced; one the user edited in the meantime stays.
    if (depositKind == DepositKind::Percentage && depositText == automaticDeposit)
        std::tie(depositKind, depositText) = *m_depositBeforePaid;
    m_depositBeforePaid.reset();
}

void InvoiceDraft::changeDepositKind(DepositKind kind)
{
    depositKind = kind;
    depositText = "0.00";
    depositDate = Clock::today();
    // Without this, leaving the paid terms could undo the kind just chosen.
    m_depositBeforePaid.reset();
}

// Returns the message for the user, or nothing when the text is taken. A percentage of 150 becomes
// 100 and one of -5 becomes 0 without a message, while a negative or too large amount is refused
// and set to zero.
std::optional<std::string> InvoiceDraft::commitDeposit(std::string_view text)
{
    const std::optional<long double> value = fieldValue(text);
    if (!value) {
        depositText.clear();
        return std::string(text) + " is not a valid number.";
    }
    if (depositKind != DepositKind::Amount) {
        // Clamped before it is stored, so no percentage is too large for a 6-byte real.
        const long double clamped = Real48::round(std::clamp(*value, 0.0L, 100.0L));
        depositText = Format::floatToStrF(clamped, FloatFormat::Fixed, 5, 2);
        return std::nullopt;
    }
    if (*value < 0) {
        depositText = "0.00";
        return "A deposit cannot be negative: enter the amount received.";
    }
    // Money::fits comes first, so no Money is made from a value it cannot hold.
    if (!Money::fits(*value) || !sumsFit(items, shippingCost(), Credit::amount(Money(*value)))) {
        depositText = "0.00";
        return std::string(Money::tooLargeText);
    }
    depositText = std::string(text);
    return std::nullopt;
}

void InvoiceDraft::selectCarrier(std::string_view carrier)
{
    // Cut before the lookup, so the cost is sought under the same name by which editShipping
    // remembers it.
    shipVia = RecordBytes::cut(carrier, OverflowRecord::ShipViaLength);
    shippingText = m_settings.shippingCharge(shipVia);
}

std::optional<std::string> InvoiceDraft::editShipping(std::string_view text, bool remember)
{
    const std::optional<long double> value = fieldValue(text);
    // A lone sign or point may be the start of a number still being typed; it is kept and counts
    // as 0 until digits follow.
    if (!value && text != "+" && text != "-" && text != ".") {
        shippingText.clear();
        return std::string(text) + " is not a valid number.";
    }
    // A cost too large is refused as typed: the cost before it stays, and nothing is remembered.
    if (value && (!Money::fits(*value) || !sumsFit(items, Money(*value), credit())))
        return std::string(Money::tooLargeText);
    shippingText = std::string(text);
    if (remember)
        m_settings.setShippingCharge(shipVia, shippingText);
    return std::nullopt;
}

Money InvoiceDraft::shippingCost() const
{
    return Money(storedValue(shippingText));
}

long double InvoiceDraft::depositValue() const
{
    return storedValue(depositText);
}

Credit InvoiceDraft::credit() const
{
    const long double value = depositValue();
    return depositIsAmount() ? Credit::amount(Money(value)) : Credit::percentage(static_cast<double>(value));
}

// The sign carries the kind in a single field: an amount of 50 is filed as 50, and 10 percent as
// -10. A percentage of -5 would come out as 5, an amount, so percentages have to be clamped
// beforehand.
double InvoiceDraft::storedCredit() const
{
    const double value = static_cast<double>(depositValue());
    // Keeps a percentage of zero from being filed as -0.
    if (value == 0)
        return 0;
    return depositIsAmount() ? value : -value;
}

// Runs a whole calculation just to learn whether it fits, and discards the result. Values that fit
// one by one can still add up to too much.
bool InvoiceDraft::sumsFit(const LineItemGrid& rows, Money shipping, Credit credit)
{
    return Money::sumsFit([&] {
        InvoiceCalculator lines;
        for (const TLineItem& item : rows.lineItems())
            lines.addLine(item.Quantity, item.UnitCost, item.Tax1, item.Tax2);
        lines.finish(shipping, credit);
    });
}

bool InvoiceDraft::amountsFit() const
{
    return sumsFit(items, shippingCost(), credit());
}

bool InvoiceDraft::amountsFitWith(int row, const LineItemGrid::Row& cells) const
{
    // The row is tried in a copy, so the draft's own items stay as they are whatever the answer.
    LineItemGrid changed = items;
    changed.setRow(row, cells);
    return sumsFit(changed, shippingCost(), credit());
}

// Also stores the result in number, which filingRequest reads.
std::string InvoiceDraft::invoiceNumber()
{
    number = InvoiceNumbering(m_settings).number(numberText, startStamp, initials);
    return number;
}

InvoiceRecord InvoiceDraft::headerRecord(const std::vector<std::string>& companyLines,
                                         DateTimeValue invoiceDate)
{
    InvoiceRecord record;
    record.InvoiceNumber = RecordBytes::cut(invoiceNumber(), InvoiceRecord::InvoiceNumberLength);
    record.ShipVia = RecordBytes::cut(shipVia, InvoiceRecord::ShipViaLength);
    record.Terms = RecordBytes::cut(termsText(), InvoiceRecord::TermsLength);
    record.Credit = storedCredit();
    record.ShippingCost = static_cast<double>(shippingCost().value());
    record.Notations = RecordBytes::cut(notations, InvoiceRecord::NotationsLength);
    record.StatementMessage = RecordBytes::cut(statement, InvoiceRecord::StatementMessageLength);
    record.InvoiceType = RecordBytes::cut(documentType(), InvoiceRecord::InvoiceTypeLength);
    record.InvoiceDate = invoiceDate;
    record.CreditDate = depositDate;
    LinesToAddressBlock(record.Seller, companyLines);
    LinesToAddressBlock(record.SoldTo, customerLines);
    LinesToAddressBlock(record.BillTo, billToLines);
    return record;
}

std::optional<OverflowRecord> InvoiceDraft::overflowRecord()
{
    constexpr std::size_t fitsLogRecord = 75;
    // Measured after cutting and trimming: 75 characters need no overflow record, 76 do.
    if (Trim(RecordBytes::cut(notations, InvoiceRecord::NotationsLength)).size() <= fitsLogRecord)
        return std::nullopt;
    OverflowRecord record;
    record.InvoiceNumber = RecordBytes::cut(invoiceNumber(), OverflowRecord::InvoiceNumberLength);
    record.Notations = RecordBytes::cut(notations, OverflowRecord::NotationsLength);
    record.ShipVia = RecordBytes::cut(shipVia, OverflowRecord::ShipViaLength);
    return record;
}

void InvoiceDraft::markFinished()
{
    m_finishedPrint = printedState();
}

// Once a printed value has changed, the snapshot is dropped for good: taking the edit back does
// not make the invoice finished again, only markFinished does.
bool InvoiceDraft::isFinished()
{
    if (m_finishedPrint && *m_finishedPrint != printedState())
        m_finishedPrint.reset();
    return m_finishedPrint.has_value();
}

std::string InvoiceDraft::printedState()
{
    std::string state;
    const auto add = [&state](std::string_view text) {
        state += text;
        // The separator keeps "ab", "c" apart from "a", "bc".
        state += '\0';
    };
    for (const std::vector<std::string>* lines : {&customerLines, &billToLines}) {
        for (const std::string& line : *lines)
            add(line);
        // Marks the end of a block, so a line moved from the customer to the bill-to block shows
        // as a change.
        add("\1");
    }
    for (int r = 1; r <= items.itemCount(); ++r) {
        for (const std::string& cell : items.row(r))
            add(cell);
    }
    for (const std::string& text : {documentType(), termsText(), invoiceNumber(), shipVia, shippingText,
                                    depositText, notations, statement})
        add(text);
    // The same deposit text can be 10 percent or an amount of 10.
    add(std::to_string(static_cast<int>(depositKind)));
    add(Format::floatToStr(depositDate));
    return state;
}

FilingRequest InvoiceDraft::filingRequest(const std::vector<std::string>& companyLines,
                                          DateTimeValue invoiceDate, bool annualLog,
                                          std::string recurringLog)
{
    FilingRequest request;
    request.header = headerRecord(companyLines, invoiceDate);
    request.overflow = overflowRecord();
    // headerRecord has to run before this, because its call of invoiceNumber fills number.
    request.items = items.itemRecords(number);
    request.annualLog = annualLog;
    request.recurringLog = std::move(recurringLog);
    return request;
}

} // namespace bexa
