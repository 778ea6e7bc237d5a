#pragma once

#include "invoice/InvoiceDocument.h"
#include "logs/LogModel.h"
#include "logs/SalesSummary.h"

#include <string>
#include <vector>

namespace bexa {

// What the viewer hands the invoice form: a filed invoice to print again exactly as it was
// filed, or the digest of the listed invoices.
namespace FormFilling {

// The seven strings of the seller block, empty ones included.
std::vector<std::string> sellerLines(const InvoiceRecord& record);
// Reprint mode with every line of the invoice (descriptions cut to 50 characters; the form
// completes them from products.mem). Notations that fill their 80 characters are
// completed, with the carrier, from the invoice's record in overflow.bwo when it has one.
void fillReprint(InvoiceDocument& document, const LoadedInvoice& invoice);
// Digest mode: the summary's rows, titled by the list, the seller of the log's last
// invoice, and the log and item file opened for the amounts the digest prints.
void fillDigest(InvoiceDocument& document, const SalesSummary& summary, const LogModel& model);
// The digest's progress text: "Monthly Digest" for a recurring or annual log, else the
// month of the first row ("Dec, 1998 Digest").
std::string digestCaption(const SalesSummary& summary, const LogModel& model);
// The progress text of a reprint: the customer's name and " Invoice...", cut to 41.
std::string reprintCaption(const InvoiceRecord& record);

} // namespace FormFilling
} // namespace bexa
