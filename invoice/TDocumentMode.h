#pragma once

#include <cstdint>

namespace bexa {

// What the invoice form lays out: a new invoice, a filed one printed again, or a digest
// of many filed invoices.
enum TDocumentMode : std::uint8_t { dmNewInvoice = 0, dmReprint = 1, dmDigest = 2 };

} // namespace bexa
