/*
 * Works out what a payment does to an invoice's credit, credit date and terms, and writes these to
 * the log and to each copy that holds the invoice. record first holds the files, then finds and
 * reads the invoice again, computes the new values once, notes every record it will touch in a
 * journal and lastly rewrites them through it.
 */
#include "viewer/payment/InvoicePayment.h"

#include "records/Credit.h"
#include "records/InvoiceLogRoutines.h"
#include "records/RecordBytes.h"
#include "records/StringHelpers.h"
#include "viewer/ShownInvoice.h"

#include <array>
#include <optional>

namespace bexa {

InvoicePayment::History InvoicePayment::historyOf(const InvoiceRecord& record, Money total)
{
    return {total, Credit::fromStored(record.Credit).against(total), record.CreditDate, record.Terms};
}

bool InvoicePayment::paysInFull(Money applied, Money amount, Money total)
{
    return (applied + amount).value() >= total.roundedToCents().value();
}

// Limits a negative amount so that the credit cannot fall below zero: with 30 applied, -50 becomes
// -30, while -20 and 80 pass unchanged.
Money InvoicePayment::amountApplied(Money applied, Money amount)
{
    const Money floor = Money() - applied;
    return amount.value() < floor.value() ? floor : amount;
}

bool InvoicePayment::isPaidStatus(std::string_view status)
{
    const std::string upper = UpCaseString(status);
    // UNPAID contains PAID and has to be ruled out by itself; PAID, Paid and PREPAID all count as
    // paid.
    return Contains(upper, "PAID") && !Contains(upper, "UNPAID");
}

// A paid status is kept only when the credit covers the total rounded to cents: PAID with 20 of 50
// becomes unpaidStatus. Other statuses pass as given.
std::string InvoicePayment::statusFor(std::string_view status, Money credit, Money total)
{
    if (isPaidStatus(status) && !paysInFull(credit, Money(), total))
        return unpaidStatus;
    return std::string(status);
}

std::optional<OperationJournal::Completion> InvoicePayment::record(LogFile& log, std::size_t index,
                                                                   const InvoiceRecord& shown, Money total,
                                                                   Money amount, DateTimeValue paymentDate,
                                                                   std::string_view status,
                                                                   const std::vector<LogFiles>& copies)
{
    const std::string& number = shown.InvoiceNumber;
    OperationJournal journal("Recording a payment on invoice " + number);
    FiledCopies filed(copies);
    std::vector<RecordFile*> files{&log.records()};
    for (const auto& copy : filed.copies())
        files.push_back(&copy->log.records());
    journal.hold(files);
    // Searched after the hold, because the record may have moved or changed since it was shown;
    // without a match nothing is written.
    const std::optional<std::size_t> at = ShownInvoice::find(log, index, shown);
    if (!at)
        return std::nullopt;

    std::array<std::byte, InvoiceRecord::Size> bytes{};
    log.records().read(*at, bytes);
    const InvoiceRecord current = InvoiceRecord::decode(bytes);
    // Starts from the credit read just now, not from the one in shown.
    const Money applied = Credit::fromStored(current.Credit).against(total);
    const Money credit = applied + amountApplied(applied, amount);
    const double stored = credit.isPositive() ? static_cast<double>(credit.value()) : 0.0;
    // An amount of zero or less keeps the date already stored.
    const DateTimeValue date = amount.isPositive() ? paymentDate : current.CreditDate;
    const std::string terms = RecordBytes::cut(statusFor(status, credit, total), InvoiceRecord::TermsLength);

    struct Rewrite {
        LogFile* log;
        std::size_t index;
    };
    std::vector<Rewrite> rewrites{{&log, *at}};
    for (const auto& copy : filed.copies()) {
        InvoiceRecord found;
        if (const std::optional<std::size_t> copyAt = FindInvoice(copy->log, number, found))
            rewrites.push_back({&copy->log, *copyAt});
    }
    // Every record is noted before apply changes the first one.
    for (const Rewrite& rewrite : rewrites)
        journal.noteRecord(rewrite.log->records(), rewrite.index);
    return journal.apply([&] {
        for (const Rewrite& rewrite : rewrites) {
            rewrite.log->records().update(rewrite.index, [&](std::span<std::byte> record) {
                InvoiceRecord::writeCredit(record, stored, date);
                InvoiceRecord::writeTerms(record, terms);
                return true;
            });
        }
    });
}

} // namespace bexa
