#pragma once

#include "invoice/TDocumentMode.h"
#include "platform/core/DateTime.h"
#include "records/Credit.h"
#include "records/DataFile.h"
#include "records/Money.h"
#include "records/ProductRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace bexa {

// Line items a new invoice takes at most; a filed invoice or a digest is printed whole.
inline constexpr int MaxDocumentItems = 1500;

// One invoice line: the product as sold (Tax1 and Tax2 in percent of the line amount, a
// negative Tax2 a discount) and the quantity, a 6-byte real. Lines with a quantity of 0
// or less are neither printed nor counted.
struct TLineItem : ProductRecord {
    long double Quantity = 0;
};

// One invoice of a digest. Total is not printed: the digest recomputes amounts from the log.
struct TDigestRow {
    std::string InvoiceNumber;
    int ItemCount = 0;
    std::string CustomerName;
    DateTimeValue InvoiceDate = 0;
    std::string Status;
    Money Total;
};

// The public data of the invoice form, written by a caller before it previews or prints.
// Texts are Windows-1252. Entries 0 .. FItemCount - 1 of FLineItems (a new invoice or a
// reprint) or of FDigestRows (a digest) are laid out; FItemCount never reaches past the
// entries the vector holds.
struct InvoiceDocument {
    // products.mem, opened by the form.
    std::optional<MemoFile> FMemoFile;
    // Digest mode: the log and its item file, opened by the caller.
    std::optional<LogFile> FLogFile;
    std::optional<ItemFile> FItemFile;
    // overflow.bwo, opened when long notations are printed.
    std::optional<OverflowFile> FOverflowFile;

    TDocumentMode FDocumentMode = dmNewInvoice;
    std::vector<TLineItem> FLineItems;
    std::vector<TDigestRow> FDigestRows;
    std::vector<std::string> FBillToLines;
    // Line 0 is the customer's contact name, line 1 the company.
    std::vector<std::string> FShipToLines;
    // Company name, then address lines 1 to 5.
    std::vector<std::string> FCompanyLines;
    Money FShipping;
    // The deposit or credit: an amount or a percentage of the total.
    Credit FCredit;
    int FItemCount = 0;
    // A digest of a recurring log prints no amount due.
    bool FRecurringLog = false;
    bool FEditable = false;
    DateTimeValue FInvoiceDate = 0;
    DateTimeValue FCreditDate = 0;
    std::string FTerms;
    std::string FDocumentTitle;
    std::string FShipVia;
    std::string FInvoiceNumber;
    std::string FNotations;
    std::string FStatementMessage;
    std::string FDigestTitle;
    std::string FDateFormat;
};

} // namespace bexa
