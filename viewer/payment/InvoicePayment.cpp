#include "viewer/payment/InvoicePayment.h"

#include "records/Credit.h"
#include "records/RecordBytes.h"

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

namespace {

// The record holds the invoice as the dialog showed it.
bool isAsShown(std::span<const std::byte> bytes, const InvoiceRecord& shown)
{
    if (InvoiceRecord::numberOf(bytes) != shown.InvoiceNumber)
        return false;
    const InvoiceRecord now = InvoiceRecord::decode(bytes);
    return now.Terms == shown.Terms && now.Credit == shown.Credit && now.CreditDate == shown.CreditDate;
}

} // namespace

bool InvoicePayment::record(LogFile& log, std::size_t index, const InvoiceRecord& shown, Money total,
                            Money amount, DateTimeValue paymentDate, std::string_view status)
{
    const RecordFile::Hold hold(log.records());
    std::optional<std::size_t> at;
    std::array<std::byte, InvoiceRecord::Size> there{};
    if (log.records().read(index, there) && isAsShown(there, shown)) {
        at = index;
    } else {
        log.scan([&](std::size_t candidate, std::span<const std::byte> bytes) {
            if (isAsShown(bytes, shown))
                at = candidate;
            return !at;
        });
    }
    if (!at)
        return false;
    return log.update(*at, [&](std::span<std::byte> bytes) {
        const InvoiceRecord current = InvoiceRecord::decode(bytes);
        const Money credit = Credit::fromStored(current.Credit).against(total) + amount;
        const double stored = credit.isPositive() ? static_cast<double>(credit.value()) : 0.0;
        InvoiceRecord::writeCredit(bytes, stored, amount.isPositive() ? paymentDate : current.CreditDate);
        InvoiceRecord::writeTerms(bytes, RecordBytes::cut(status, InvoiceRecord::TermsLength));
        return true;
    });
}

} // namespace bexa
