#pragma once

#include "records/DataFile.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace bexa {

// The invoice a dialog showed, found again under the log's write lock before a change is
// written: its number, status, credit and payment date as they were read, so a payment, a
// void or a merge that another program recorded meanwhile refuses the change.
namespace ShownInvoice {

bool isAsShown(std::span<const std::byte> record, const InvoiceRecord& shown);
// Where the invoice shown is now: at index, or where another program moved it (a pack).
std::optional<std::size_t> find(const LogFile& log, std::size_t index, const InvoiceRecord& shown);
// The invoice's lines in the item file, in file order, are the lines shown.
bool hasLinesAsShown(const ItemFile& items, std::string_view number, const std::vector<InvoiceItemRecord>& shown);

} // namespace ShownInvoice
} // namespace bexa
