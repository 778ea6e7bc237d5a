/*
 * Turns the text typed for a charge into one more line of a filed invoice. The text is read as a
 * number, priced, packed into an item record and then appended to the item file; the confirmation
 * text is built from the same type, description and charge. Add alone writes to a file, the other
 * functions just compute from their arguments.
 */
#include "mailer/LateCharge.h"

#include "logs/ShownInvoice.h"
#include "platform/core/Formatting.h"
#include "records/RecordBytes.h"

namespace bexa {

std::optional<long double> LateCharge::AmountOf(std::string_view text)
{
    return Format::tryStrToFloat(text);
}

Money LateCharge::ChargeFor(long double amount, bool percentOfBalance, Money balance)
{
    if (!percentOfBalance)
        return Money(amount);
    // A credit balance counts as zero, so a percentage of it charges nothing. With a balance of
    // 200 and 5 percent the charge is 200 * 5 * 0.01 = 10.
    const Money base = balance.isNegative() ? Money() : balance;
    return Money(base.value() * amount * 0.01L);
}

InvoiceItemRecord LateCharge::Item(std::string_view number, std::string_view type, std::string_view description,
                                   Money charge, DateTimeValue now)
{
    InvoiceItemRecord item;
    item.InvoiceNumber = RecordBytes::cut(number, InvoiceItemRecord::InvoiceNumberLength);
    item.ProductID = Format::formatDateTime("mm-dd-yy", now);
    item.ProductName = RecordBytes::cut(type, InvoiceItemRecord::ProductNameLength);
    item.Description = RecordBytes::cut(description, InvoiceItemRecord::DescriptionLength);
    item.Quantity = 1;
    item.UnitCost = charge.value();
    return item;
}

std::optional<OperationJournal::Completion> LateCharge::Add(const LogFile& log, ItemFile& items, const LoadedInvoice& shown,
                                                            const InvoiceItemRecord& charge)
{
    const std::string& number = shown.record.InvoiceNumber;
    OperationJournal journal = OperationJournal::beside("Adding a charge to invoice " + number, items.records().file());
    // The log is only read: under the operation lock no payment, merge or transfer changes it.
    journal.hold({&items.records()});
    // The comparison has to follow the lock: made earlier, it could pass and be outdated by the
    // time of the append.
    if (!ShownInvoice::find(log, shown.index, shown.record) || !ShownInvoice::hasLinesAsShown(items, number, shown.lines))
        return std::nullopt;
    // The size is noted before the append, while it is still the length to which an undone charge
    // must return.
    journal.noteSize(items.records());
    return journal.apply([&] { items.append(charge); });
}

std::string LateCharge::ConfirmationText(std::string_view type, std::string_view description, Money charge)
{
    const std::string bullet = "\n\r  \xB7";
    return "The following charge will be added:" + bullet + "Charge: " + std::string(type) + bullet
        + "Description: " + std::string(description) + bullet
        + "Amount: " + Format::formatMoney(charge.value());
}

} // namespace bexa
