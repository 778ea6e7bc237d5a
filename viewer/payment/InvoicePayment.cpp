#include "viewer/payment/InvoicePayment.h"

#include "records/Credit.h"
#include "records/RecordBytes.h"

namespace bexa {

InvoicePayment::History InvoicePayment::historyOf(const InvoiceRecord& record, Money total)
{
    return {total, Credit::fromStored(record.Credit).against(total), record.CreditDate, record.Terms};
}

bool InvoicePayment::paysInFull(Money applied, Money amount, Money total)
{
    return (applied + amount).value() >= total.roundedToCents().value();
}

bool InvoicePayment::record(LogFile& log, std::size_t index, std::string_view number, Money total,
                            Money amount, DateTimeValue paymentDate, std::string_view status)
{
    return log.update(index, [&](std::span<std::byte> bytes) {
        if (InvoiceRecord::numberOf(bytes) != number)
            return false;
        const InvoiceRecord current = InvoiceRecord::decode(bytes);
        const Money credit = Credit::fromStored(current.Credit).against(total) + amount;
        const double stored = credit.isPositive() ? static_cast<double>(credit.value()) : 0.0;
        InvoiceRecord::writeCredit(bytes, stored, amount.isPositive() ? paymentDate : current.CreditDate);
        InvoiceRecord::writeTerms(bytes, RecordBytes::cut(status, InvoiceRecord::TermsLength));
        return true;
    });
}

} // namespace bexa
