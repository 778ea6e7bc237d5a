#include "viewer/payment/InvoicePayment.h"

#include "records/Credit.h"
#include "records/InvoiceLogRoutines.h"
#include "records/RecordBytes.h"
#include "records/StringHelpers.h"
#include "viewer/RecordUndo.h"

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

namespace {

// The record holds the invoice as the dialog showed it.
bool isAsShown(std::span<const std::byte> bytes, const InvoiceRecord& shown)
{
    if (InvoiceRecord::numberOf(bytes) != shown.InvoiceNumber)
        return false;
    const InvoiceRecord now = InvoiceRecord::decode(bytes);
    return now.Terms == shown.Terms && now.Credit == shown.Credit && now.CreditDate == shown.CreditDate;
}

// Where the invoice shown is now: at index, or where another program moved it.
std::optional<std::size_t> findShown(const LogFile& log, std::size_t index, const InvoiceRecord& shown)
{
    std::array<std::byte, InvoiceRecord::Size> there{};
    if (log.records().read(index, there) && isAsShown(there, shown))
        return index;
    std::optional<std::size_t> at;
    log.scan([&](std::size_t candidate, std::span<const std::byte> bytes) {
        if (isAsShown(bytes, shown))
            at = candidate;
        return !at;
    });
    return at;
}

} // namespace

bool InvoicePayment::record(LogFile& log, std::size_t index, const InvoiceRecord& shown, Money total,
                            Money amount, DateTimeValue paymentDate, std::string_view status,
                            FiledCopies* copies)
{
    const RecordFile::Hold hold(log.records());
    const std::string& number = shown.InvoiceNumber;
    const std::optional<std::size_t> at = findShown(log, index, shown);
    if (!at)
        return false;
    RecordUndo undo;
    std::optional<InvoiceRecord> written;
    const bool changed = undo.update(log, *at, [&](std::span<std::byte> bytes) {
        const InvoiceRecord current = InvoiceRecord::decode(bytes);
        const Money applied = Credit::fromStored(current.Credit).against(total);
        const Money credit = applied + amountApplied(applied, amount);
        const double stored = credit.isPositive() ? static_cast<double>(credit.value()) : 0.0;
        InvoiceRecord::writeCredit(bytes, stored, amount.isPositive() ? paymentDate : current.CreditDate);
        InvoiceRecord::writeTerms(
            bytes, RecordBytes::cut(statusFor(status, credit, total), InvoiceRecord::TermsLength));
        written = InvoiceRecord::decode(bytes);
        return true;
    });
    if (!changed)
        return false;
    if (copies) {
        for (const auto& copy : copies->copies()) {
            InvoiceRecord found;
            const std::optional<std::size_t> copyAt = FindInvoice(copy->log, number, found);
            if (!copyAt)
                continue;
            undo.update(copy->log, *copyAt, [&](std::span<std::byte> bytes) {
                InvoiceRecord::writeCredit(bytes, written->Credit, written->CreditDate);
                InvoiceRecord::writeTerms(bytes, written->Terms);
                return true;
            });
        }
    }
    undo.commit();
    return true;
}

} // namespace bexa
