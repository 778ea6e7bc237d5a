/*
 * Turns the customers of a file into sorted label rows and tells which labels lose text. Fill
 * decodes every record, sorts by SortKey, lets AddressLines close up each address and inserts the
 * rows in that order. The row numbers it returns are what RowsLosingLines takes as sixthLeftOff,
 * to join them with the rows whose fields have no room on the stock.
 */
#include "dataeditor/MailingLabels.h"

#include "records/StringHelpers.h"

#include <algorithm>
#include <span>

namespace bexa::MailingLabels {

std::string SortKey(std::string_view contactName)
{
    return LastWord(contactName) + std::string(contactName);
}

Address AddressLines(const CustomerRecord& customer)
{
    Address address;
    std::size_t filled = 0;
    for (const std::string& line : customer.Lines) {
        if (Trim(line).empty())
            continue;
        // Blank lines were passed over, so only a sixth filled line finds the five places taken.
        if (filled == address.lines.size()) {
            address.dropped = true;
            break;
        }
        address.lines[filled++] = line;
    }
    return address;
}

std::vector<std::size_t> Fill(LabelTable& table, const CustomerFile& customers, const Progress& progress)
{
    struct Label {
        std::string key;
        CustomerRecord customer;
    };
    std::vector<Label> labels;
    labels.reserve(customers.count());
    customers.scan([&](std::size_t, std::span<const std::byte> bytes) {
        CustomerRecord customer = CustomerRecord::decode(bytes);
        std::string key = SortKey(customer.Name);
        labels.push_back(Label{std::move(key), std::move(customer)});
        return true;
    });
    // The sort sees the whole key; Insert cuts it to 25 bytes only afterwards.
    std::stable_sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) {
        return CompareTextIgnoringCase(a.key, b.key) < 0;
    });

    // The table starts empty so that label i becomes row i, which the numbers in dropped rely on.
    table.Empty();
    table.Reserve(labels.size());
    std::vector<std::size_t> dropped;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        Label& label = labels[i];
        Address address = AddressLines(label.customer);
        if (address.dropped)
            dropped.push_back(i);
        table.Insert(LabelTable::Row{std::move(label.key), label.customer.Name, std::move(address.lines[0]),
                                     std::move(address.lines[1]), std::move(address.lines[2]),
                                     std::move(address.lines[3]), std::move(address.lines[4])});
        if (progress)
            progress(i + 1);
    }
    return dropped;
}

std::vector<std::size_t> RowsLosingLines(const LabelTable& table, const std::vector<std::size_t>& sixthLeftOff,
                                         const std::vector<std::string>& fieldsLeftOff)
{
    std::vector<std::size_t> rows;
    // One pass with one iterator is enough because both sides run upwards; sixthLeftOff must be
    // ascending, as Fill returns it, or entries would be missed.
    auto sixth = sixthLeftOff.begin();
    for (std::size_t row = 0; row < table.RecordCount(); ++row) {
        const bool withoutSixth = sixth != sixthLeftOff.end() && *sixth == row;
        if (withoutSixth)
            ++sixth;
        if (withoutSixth || std::ranges::any_of(fieldsLeftOff, [&](const std::string& field) {
                return !Trim(table.Value(row, field)).empty();
            }))
            rows.push_back(row);
    }
    return rows;
}

} // namespace bexa::MailingLabels
