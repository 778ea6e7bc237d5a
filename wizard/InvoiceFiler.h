#pragma once

#include "platform/core/DateTime.h"
#include "records/InvoiceItemRecord.h"
#include "records/InvoiceRecord.h"
#include "records/OverflowRecord.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// The invoice number is already in one of the target logs.
class DuplicateInvoiceNumber : public std::runtime_error {
public:
    DuplicateInvoiceNumber(const std::string& number, const std::filesystem::path& log);
    const std::filesystem::path& log() const noexcept { return m_log; }

private:
    std::filesystem::path m_log;
};

// One confirmed write-back into a data file: in place at index, or appended.
struct DataWriteBack {
    std::optional<std::size_t> index;
    // Customer: contact name and six lines. Product: ID, name, description, unit cost,
    // Tax1, Tax2 and keyword.
    std::vector<std::string> lines;
};

// Everything one filing writes, decided (and confirmed by the user) before it begins.
struct FilingRequest {
    InvoiceRecord header;
    std::optional<OverflowRecord> overflow;
    std::vector<InvoiceItemRecord> items;
    bool annualLog = false;
    // "monthly.bwl", "quarterly.bwl" or "semiannual.bwl", or empty for none.
    std::string recurringLog;
    std::filesystem::path customerFile;
    std::vector<DataWriteBack> customerWrites;
    std::filesystem::path productFile;
    std::vector<DataWriteBack> productWrites;
};

// Files an invoice all or nothing. Every target file is locked for the whole filing (in
// one order, so two wizards never wait on each other); the number is checked against
// every target log under those locks; appends come first and the in-place rewrites of
// customers and products last. When any write fails, every appended file is cut back to
// its size before the filing and every rewritten record gets its old bytes back, and the
// error is thrown on.
class InvoiceFiler {
public:
    // The logs of an invoice date, in the program folder.
    static std::filesystem::path monthlyLog(DateTimeValue invoiceDate);
    static std::filesystem::path annualLog(DateTimeValue invoiceDate);

    // Whether a log already holds the number; the log is only read.
    static bool holdsNumber(const std::filesystem::path& log, std::string_view number);

    // Returns the path of this month's log. Throws DuplicateInvoiceNumber or IoError.
    static std::filesystem::path file(const FilingRequest& request);
};

} // namespace bexa
