#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/OperationJournal.h"
#include "records/InvoiceItemRecord.h"
#include "records/InvoiceRecord.h"
#include "records/OverflowRecord.h"

#include <cstddef>
#include <filesystem>
#include <functional>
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

// A record to rewrite was changed or removed by another program since it was shown: the
// filing is refused rather than written over it or over another record.
class ChangedRecord : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One confirmed write-back into a data file: in place over the record shown, or appended.
struct DataWriteBack {
    // Where the record was when it was shown; nothing for a new one.
    std::optional<std::size_t> index;
    // Customer: contact name and six lines. Product: ID, name, description, unit cost,
    // Tax1, Tax2 and keyword.
    std::vector<std::string> lines;
    // The record as it was shown (AddressBlockToLines, ProductToLines): it is found again
    // by these under the lock, wherever a pack moved it.
    std::vector<std::string> old;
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
    // The settings file the serial number is noted in, and the note: part of the filing, so
    // a number is never filed without it nor noted without its invoice.
    std::filesystem::path settingsFile;
    std::function<void()> noteNumber;
};

// Files an invoice all or nothing, as one operation (OperationJournal): every target file
// is locked for the whole filing in the one lock order; the number is checked against every
// target log and each customer or product to rewrite is found again under those locks;
// each file gets one append. When any write fails, or the program ends midway, every file
// is put back as it was; no file is ever removed, since another program may have it open.
class InvoiceFiler {
public:
    // The logs of an invoice date, in the program folder.
    static std::filesystem::path monthlyLog(DateTimeValue invoiceDate);
    static std::filesystem::path annualLog(DateTimeValue invoiceDate);

    // Whether a log already holds the number; the log is only read.
    static bool holdsNumber(const std::filesystem::path& log, std::string_view number);

    // A customer or product file of another folder that was not written back, or not
    // flushed, after the invoice was filed; why, for the user.
    struct WriteBackFailure {
        std::filesystem::path file;
        std::string why;
    };
    // This month's log, and how the filing, once made, reached the disk.
    struct Filed {
        std::filesystem::path log;
        OperationJournal::Completion completion;
        std::vector<WriteBackFailure> notWrittenBack;

        // Whether file (the request's customer or product file) was written back.
        bool wroteBack(const std::filesystem::path& file) const;
    };
    // Throws DuplicateInvoiceNumber, ChangedRecord, NotPutBack (OperationJournal), or what
    // failed (IoError) once every file is put back. The customer and product files that lie
    // in the program folder are part of the filing; one that lies in another folder is
    // written back after it, as an operation of its own folder (Filed::notWrittenBack).
    static Filed file(const FilingRequest& request);
};

} // namespace bexa
