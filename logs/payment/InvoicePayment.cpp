#include "logs/payment/InvoicePayment.h"

#include "logs/LogQueries.h"
#include "logs/ShownInvoice.h"
#include "records/Credit.h"
#include "records/RecordBytes.h"
#include "records/StringHelpers.h"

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

Money InvoicePayment::amountApplied(Money applied, Money amount)
{
    const Money floor = Money() - applied;
    return amount.value() < floor.value() ? floor : amount;
}

bool InvoicePayment::isPaidStatus(std::string_view status)
{
    const std::string upper = UpCaseString(status);
    return Contains(upper, "PAID") && !Contains(upper, "UNPAID");
}

std::string InvoicePayment::statusFor(std::string_view status, Money credit, Money total)
{
    if (isPaidStatus(status) && !paysInFull(credit, Money(), total))
        return unpaidStatus;
    return std::string(status);
}

std::string InvoicePayment::voidedText(std::string_view number)
{
    return "Invoice " + std::string(number)
        + " is voided (merged into another invoice, or cancelled), so it takes no payment and no change of "
          "status; a payment for a merged invoice goes on the invoice it was merged into. Nothing was written.";
}

namespace {

// Why the copy of the invoice at index of another log takes no payment; nothing when it
// is as shown.
std::optional<std::string> copyRefusal(const LogFile& copy, std::size_t index, const InvoiceRecord& shown)
{
    std::array<std::byte, InvoiceRecord::Size> bytes{};
    if (copy.records().read(index, bytes) && ShownInvoice::isAsShown(bytes, shown))
        return std::nullopt;
    const std::string log = copy.records().file().filename().string();
    if (IsVoidStatus(InvoiceRecord::decode(bytes).Terms))
        return "Invoice " + shown.InvoiceNumber + " is voided in " + log
            + " (merged there, or cancelled), so the payment cannot reach its copy there. Nothing was written.";
    return "Invoice " + shown.InvoiceNumber + " in " + log
        + " has another status, credit or payment date than in this log, so the payment would undo what is "
          "recorded there. Nothing was written.";
}

} // namespace

std::optional<OperationJournal::Completion> InvoicePayment::record(LogFile& log, const ItemFile& items,
                                                                   const LoadedInvoice& shown, Money total,
                                                                   Money amount, DateTimeValue paymentDate,
                                                                   std::string_view status,
                                                                   const std::vector<LogFiles>& copies)
{
    const std::string& number = shown.record.InvoiceNumber;
    // The journal holds the copies' files, so they outlive it.
    FiledCopies filed(copies, FiledCopies::Changed::Log);
    OperationJournal journal = OperationJournal::beside("Recording a payment on invoice " + number, log.records().file());
    std::vector<RecordFile*> files{&log.records()};
    for (const auto& copy : filed.copies())
        files.push_back(&copy->log->records());
    journal.hold(files);
    // Under the operation lock no item edit or charge changes the lines.
    const std::optional<std::size_t> at = ShownInvoice::find(log, shown.index, shown.record);
    if (!at || !ShownInvoice::hasLinesAsShown(items, number, shown.lines))
        return std::nullopt;
    if (IsVoidStatus(shown.record.Terms))
        throw Refused(voidedText(number));
    struct Rewrite {
        LogFile* log;
        std::size_t index;
    };
    std::vector<Rewrite> rewrites{{&log, *at}};
    for (const auto& copy : filed.copies()) {
        const std::optional<std::size_t> copyAt = copy->find(number);
        if (!copyAt)
            continue;
        if (const std::optional<std::string> why = copyRefusal(*copy->log, *copyAt, shown.record))
            throw Refused(*why);
        rewrites.push_back({&*copy->log, *copyAt});
    }

    std::array<std::byte, InvoiceRecord::Size> bytes{};
    log.records().read(*at, bytes);
    const InvoiceRecord current = InvoiceRecord::decode(bytes);
    const Money applied = Credit::fromStored(current.Credit).against(total);
    const Money credit = applied + amountApplied(applied, amount);
    const double stored = credit.isPositive() ? static_cast<double>(credit.value()) : 0.0;
    const DateTimeValue date = amount.isPositive() ? paymentDate : current.CreditDate;
    const std::string terms = RecordBytes::cut(statusFor(status, credit, total), InvoiceRecord::TermsLength);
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
