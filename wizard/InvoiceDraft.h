#pragma once

#include "platform/core/DateTime.h"
#include "records/Credit.h"
#include "records/Money.h"
#include "records/InvoiceRecord.h"
#include "records/OverflowRecord.h"
#include "wizard/InvoiceFiler.h"
#include "wizard/LineItemGrid.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

class SettingsCatalogue;

// The invoice the wizard's steps fill in, held apart from the window that shows it: the
// parties, the items, the document type and terms, shipping and deposit, the number and
// the messages, and where the invoice stands (in progress, finished, filed). Its rules
// are those the steps apply when a value changes.
class InvoiceDraft {
public:
    enum class DepositKind { None = -1, Amount = 0, Percentage = 1 };

    static constexpr std::string_view otherType = "OTHER";
    static constexpr std::string_view paidTerms = "PAID";
    static constexpr std::string_view automaticDeposit = "100";

    explicit InvoiceDraft(SettingsCatalogue& settings);

    // New: an empty invoice with the settings' notation and statement message.
    void reset();
    bool inProgress() const { return !startStamp.empty(); }
    // Entering the items: the invoice is in progress from now on.
    void startItems();

    // Step 4 entry from step 3: a bill-to that was only copied from the customer block
    // (or is still empty) is copied again.
    void enterBillTo();
    // Step 5 entry from step 4: the bill-to block takes the address shown.
    void leaveBillTo(std::vector<std::string> billToAddress);

    // The lists the steps offer, as read at activation.
    void setDocumentTypes(std::vector<std::string> types);
    void setTermsList(std::vector<std::string> terms);
    // The defaults of a new invoice: region and purchase-order names first, then the
    // default type with its terms, the default terms, carrier, shipping and deposit; a
    // completed terms list is saved last, as by selectDocumentType.
    void applyDefaults(bool purchaseOrderMode);
    // Renames the first document type for the region and the purchase-order mode.
    void applyRegion(bool purchaseOrderMode);
    // A type chosen: its terms, with the terms list completed and saved when it lacked
    // them; the deposit date becomes today. The save comes last, so a list file that cannot
    // be written (IoError) leaves the draft complete.
    void selectDocumentType(int index);
    void replaceFirstType(std::string text);
    void selectTerms(int index);
    std::string documentType() const;
    std::string termsText() const;
    bool termsEnabled() const { return typeIndex >= 0 && typeIndex < 2; }
    bool isOtherSelected() const { return documentType() == otherType; }

    // Step 8 entry: PAID terms take the whole total as deposit, other terms at least a kind.
    void enterCredits();
    bool depositEnabled() const { return termsText() != paidTerms; }
    void changeDepositKind(DepositKind kind);
    // The deposit value as left by the user: a percentage is clamped to 0..100; a text
    // that is not a number, a negative amount, or one the invoice's sums cannot hold, is
    // refused with the message to show.
    std::optional<std::string> commitDeposit(std::string_view text);
    // A carrier chosen, as far as an invoice files it whole: its remembered shipping cost.
    void selectCarrier(std::string_view carrier);
    // The shipping cost as typed; remembered for the carrier when that can be a key. A cost
    // the invoice's sums cannot hold is refused with the message to show, and the cost
    // before it stays.
    std::optional<std::string> editShipping(std::string_view text, bool remember);

    Money shippingCost() const;
    long double depositValue() const;
    // The deposit as the invoice form takes it.
    Credit credit() const;
    bool depositIsAmount() const { return depositKind == DepositKind::Amount; }
    // The stored credit: the amount, or the percentage as a negative value (never -0).
    double storedCredit() const;
    // Whether the invoice's amounts, from the lines to the amount due, stay within what
    // an invoice can print and total.
    bool amountsFit() const;
    // The same with an item row as it would be written.
    bool amountsFitWith(int row, const LineItemGrid::Row& cells) const;

    // The invoice number as the numbering rule gives it now; kept in number.
    std::string invoiceNumber();

    // The log record of the invoice, dated with the date it was printed with.
    InvoiceRecord headerRecord(const std::vector<std::string>& companyLines,
                               DateTimeValue invoiceDate);
    // The overflow record, when the notations do not fit the log record.
    std::optional<OverflowRecord> overflowRecord();
    // What filing this invoice appends to the logs (the write-backs are the caller's).
    FilingRequest filingRequest(const std::vector<std::string>& companyLines,
                                DateTimeValue invoiceDate, bool annualLog, std::string recurringLog);

    // Parties: line 0 the contact name, then the company and address lines.
    std::vector<std::string> customerLines;
    std::vector<std::string> billToLines;
    std::string customerName;
    std::string billToName;
    bool customerChanged = false;
    bool billToChanged = false;
    // The bill-to block is a copy of the customer block, not typed or chosen at step 4.
    bool billToCopied = false;

    LineItemGrid items;

    std::vector<std::string> documentTypes;
    int typeIndex = -1;
    std::vector<std::string> terms;
    int termsIndex = -1;
    // The carrier whole, as the overflow record files it; the log record keeps its start.
    std::string shipVia;
    std::string shippingText = "0.00";
    DepositKind depositKind = DepositKind::None;
    std::string depositText = "0.00";
    DateTimeValue depositDate = 0;

    std::string numberText;
    std::string number;
    std::string startStamp;
    std::string initials;
    std::string notations;
    std::string statement;

    bool saved = false;

    // Finish printed or previewed the invoice as it stands now.
    void markFinished();
    // Finished, and nothing printed has changed since: a change asks for Finish again.
    bool isFinished();

private:
    static bool sumsFit(const LineItemGrid& rows, Money shipping, Credit credit);
    // Everything the invoice form prints, as one text to compare.
    std::string printedState();
    // Chooses the type without saving the terms list; true when the list was completed.
    bool chooseDocumentType(int index);
    void saveTermsList() const;
    void restoreDepositAfterPaid();

    SettingsCatalogue& m_settings;
    // The deposit as it was before PAID terms set it to the whole total.
    std::optional<std::pair<DepositKind, std::string>> m_depositBeforePaid;
    std::optional<std::string> m_finishedPrint;
};

} // namespace bexa
