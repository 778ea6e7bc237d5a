#pragma once

#include "records/DataFile.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace bexa {

// Every string empty, shipping and credit 0, both dates now.
void ClearInvoiceRecord(InvoiceRecord& record);
// The first record of the log with exactly this number, copied into record; its index,
// for a caller that rewrites it in place. Not found: record is left as it was.
std::optional<std::size_t> FindInvoice(const LogFile& log, std::string_view number,
                                       InvoiceRecord& record);
// The same on the overflow file.
std::optional<std::size_t> FindOverflow(const OverflowFile& file, std::string_view number,
                                        OverflowRecord& record);

} // namespace bexa
