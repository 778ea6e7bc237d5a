#include "wizard/InvoiceFiler.h"

#include "platform/core/ProgramFolder.h"
#include "records/CustomerRoutines.h"
#include "records/DataFile.h"
#include "records/DataFileNames.h"
#include "records/ProductRoutines.h"
#include "wizard/FileWriteLock.h"
#include "wizard/FilingRollback.h"

#include <algorithm>
#include <set>

namespace bexa {

namespace {

constexpr std::size_t productKeywordEntry = 6;

// Appends under the filing's own locks: the records' write at the end takes no lock of
// its own, which would wait on ours.
template <class Record>
void appendRecord(DataFile<Record>& file, const Record& record, FilingRollback& rollback)
{
    rollback.beforeAppend(file.file(), Record::Size);
    file.write(file.count(), record);
}

template <class Record>
void rewriteRecord(DataFile<Record>& file, std::size_t index, FilingRollback& rollback)
{
    if (const std::optional<Record> old = file.read(index)) {
        rollback.beforeRewrite([&file, index, record = *old] { file.write(index, record); });
    }
}

class Filing {
public:
    explicit Filing(const FilingRequest& request)
        : m_request(request)
        , m_monthly(InvoiceFiler::monthlyLog(request.header.InvoiceDate))
    {
    }

    std::filesystem::path run()
    {
        const std::vector<std::filesystem::path> logs = targetLogs();
        const std::set<std::filesystem::path> files = targetFiles(logs);
        std::vector<std::filesystem::path> created;
        std::copy_if(files.begin(), files.end(), std::back_inserter(created),
                     [](const std::filesystem::path& file) { return !std::filesystem::exists(file); });
        std::vector<FileWriteLock> locks;
        locks.reserve(files.size());
        try {
            for (const std::filesystem::path& file : files)
                locks.emplace_back(file);
            for (const std::filesystem::path& log : logs) {
                if (InvoiceFiler::holdsNumber(log, m_request.header.InvoiceNumber))
                    throw DuplicateInvoiceNumber(m_request.header.InvoiceNumber, log);
            }
            FilingRollback rollback;
            appendInvoice(logs, rollback);
            openDataFiles();
            writeBack(true, rollback);
            writeBack(false, rollback);
            rollback.commit();
        } catch (...) {
            // Files this filing created are empty again after the rollback: take them away.
            for (const std::filesystem::path& file : created) {
                std::error_code error;
                if (std::filesystem::is_regular_file(file, error) && std::filesystem::file_size(file, error) == 0)
                    std::filesystem::remove(file, error);
            }
            throw;
        }
        return m_monthly;
    }

private:
    std::vector<std::filesystem::path> targetLogs() const
    {
        std::vector<std::filesystem::path> logs{m_monthly};
        if (m_request.annualLog)
            logs.push_back(InvoiceFiler::annualLog(m_request.header.InvoiceDate));
        if (!m_request.recurringLog.empty())
            logs.push_back(ProgramFolder::resolve(m_request.recurringLog));
        return logs;
    }

    std::set<std::filesystem::path> targetFiles(const std::vector<std::filesystem::path>& logs) const
    {
        std::set<std::filesystem::path> files;
        for (const std::filesystem::path& log : logs) {
            files.insert(log);
            files.insert(DataFileNames::itemFileOf(log));
        }
        if (m_request.overflow)
            files.insert(ProgramFolder::resolve(OverflowFileName));
        if (!m_request.customerWrites.empty())
            files.insert(ExpandDataFileName(m_request.customerFile));
        if (!m_request.productWrites.empty()) {
            files.insert(ExpandDataFileName(m_request.productFile));
            files.insert(DataFileNames::keywordFileOf(ExpandDataFileName(m_request.productFile)));
        }
        return files;
    }

    void appendInvoice(const std::vector<std::filesystem::path>& logs, FilingRollback& rollback)
    {
        std::vector<LogFile> headers;
        std::vector<ItemFile> items;
        for (const std::filesystem::path& log : logs) {
            headers.push_back(OpenLogFile(log));
            items.push_back(OpenItemFile(DataFileNames::itemFileOf(log)));
        }
        appendRecord(headers.front(), m_request.header, rollback);
        if (m_request.overflow) {
            OverflowFile overflow = OpenOverflowFile(ProgramFolder::resolve(OverflowFileName));
            appendRecord(overflow, *m_request.overflow, rollback);
        }
        for (std::size_t i = 1; i < headers.size(); ++i)
            appendRecord(headers[i], m_request.header, rollback);
        for (const InvoiceItemRecord& item : m_request.items) {
            for (ItemFile& file : items)
                appendRecord(file, item, rollback);
        }
    }

    void openDataFiles()
    {
        if (!m_request.customerWrites.empty())
            m_customers.emplace(OpenCustomerFile(m_request.customerFile));
        if (!m_request.productWrites.empty()) {
            m_products.emplace(OpenProductFile(m_request.productFile));
            m_keywords.emplace(OpenKeywordFile(DataFileNames::keywordFileOf(m_products->file())));
        }
    }

    // New customers and products (and every keyword) are appended in the first pass;
    // changed records are rewritten in place in the second.
    void writeBack(bool appending, FilingRollback& rollback)
    {
        for (const DataWriteBack& write : m_request.customerWrites) {
            if (write.index.has_value() == appending)
                continue;
            if (appending)
                rollback.beforeAppend(m_customers->file(), CustomerRecord::Size);
            else
                rewriteRecord(*m_customers, *write.index, rollback);
            WriteCustomerRecord(*m_customers, write.lines, write.index.value_or(m_customers->count()));
        }
        for (const DataWriteBack& write : m_request.productWrites) {
            if (appending) {
                KeywordRecord keyword;
                keyword.ProductID = write.lines.at(0);
                keyword.Keyword = write.lines.at(productKeywordEntry);
                appendRecord(*m_keywords, keyword, rollback);
            }
            if (write.index.has_value() == appending)
                continue;
            if (appending)
                rollback.beforeAppend(m_products->file(), ProductRecord::Size);
            else
                rewriteRecord(*m_products, *write.index, rollback);
            WriteProductRecord(*m_products, write.lines, write.index.value_or(m_products->count()));
        }
    }

    const FilingRequest& m_request;
    std::filesystem::path m_monthly;
    // Open until the rollback that may rewrite their records has run.
    std::optional<CustomerFile> m_customers;
    std::optional<ProductFile> m_products;
    std::optional<KeywordFile> m_keywords;
};

} // namespace

DuplicateInvoiceNumber::DuplicateInvoiceNumber(const std::string& number,
                                               const std::filesystem::path& log)
    : std::runtime_error("Invoice number " + number + " is already in " + log.filename().string())
    , m_log(log)
{
}

std::filesystem::path InvoiceFiler::monthlyLog(DateTimeValue invoiceDate)
{
    return ProgramFolder::resolve(DataFileNames::monthlyLogName(invoiceDate));
}

std::filesystem::path InvoiceFiler::annualLog(DateTimeValue invoiceDate)
{
    return ProgramFolder::resolve(DataFileNames::annualLogName(invoiceDate));
}

bool InvoiceFiler::holdsNumber(const std::filesystem::path& log, std::string_view number)
{
    if (!std::filesystem::exists(log))
        return false;
    const LogFile file = OpenLogFile(log);
    bool found = false;
    file.scan([&](std::size_t, std::span<const std::byte> bytes) {
        found = InvoiceRecord::numberOf(bytes) == number;
        return !found;
    });
    return found;
}

std::filesystem::path InvoiceFiler::file(const FilingRequest& request)
{
    return Filing(request).run();
}

} // namespace bexa
