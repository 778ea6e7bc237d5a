#pragma once

#include "dataeditor/LabelTable.h"
#include "records/CustomerRecord.h"
#include "records/DataFile.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// Mailing labels of a customer file: one label per customer, in the order of the last word
// of the contact name, with the contact name and five address lines.
namespace MailingLabels {

// The last word of the contact name (with the blank before it) and the name itself, so
// every name of two or more words sorts before every one-word name.
std::string SortKey(std::string_view contactName);

// A label's five address lines from a customer's six: empty lines are left out so the
// others move up; only when all six are filled does the sixth drop.
struct Address {
    std::array<std::string, 5> lines;
    bool dropped = false;
};
Address AddressLines(const CustomerRecord& customer);

// Told the number of customers put on labels so far.
using Progress = std::function<void(std::size_t done)>;

// Empties the table and fills it with the customers' labels sorted by SortKey ignoring
// case; customers with equal keys keep their order in the file. Returns the rows of the
// customers whose sixth line is not on their label, in label order.
std::vector<std::size_t> Fill(LabelTable& table, const CustomerFile& customers, const Progress& progress);

// The rows of the labels that lose lines, in label order: those among sixthLeftOff, and
// those with text in a field a label of the stock has no room for.
std::vector<std::size_t> RowsLosingLines(const LabelTable& table, const std::vector<std::size_t>& sixthLeftOff,
                                         const std::vector<std::string>& fieldsLeftOff);

} // namespace MailingLabels
} // namespace bexa
