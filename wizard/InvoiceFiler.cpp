#include "wizard/InvoiceFiler.h"

#include "platform/core/ProgramFolder.h"
#include "records/CustomerRoutines.h"
#include "records/DataFile.h"
#include "records/DataFileNames.h"
#include "records/ProductRoutines.h"
#include "wizard/FilingRollback.h"
#include "wizard/LogNumberIndex.h"

#include <algorithm>
#include <deque>
#include <memory>

namespace bexa {

namespace {

constexpr std::size_t productKeywordEntry = 6;

// The first append to a file remembers its size, to cut it back to.
template <class Record>
void noteAppend(DataFile<Record>& file, FilingRollback& rollback, std::vector<const void*>& noted)
{
    if (std::find(noted.begin(), noted.end(), &file) != noted.end())
        return;
    noted.push_back(&file);
    rollback.add([&file, count = file.count()] { file.truncate(count); });
}

template <class Record>
void noteRewrite(DataFile<Record>& file, std::size_t index, FilingRollback& rollback)
{
    if (const std::optional<Record> old = file.read(index))
        rollback.add([&file, index, record = *old] { file.write(index, record); });
}

class Filing {
public:
    explicit Filing(const FilingRequest& request)
        : m_request(request)
    {
    }

    std::filesystem::path run()
    {
        const std::vector<std::filesystem::path> logs = targetLogs();
        const std::vector<std::filesystem::path> created = missingFiles(logs);
        try {
            open(logs);
            holdAll();
            // Under the locks, so no other filing adds the number meanwhile; the index reads
            // only what was appended since the check at Finish.
            for (const LogFile& log : m_logs) {
                if (LogNumberIndex::shared().holds(log.file(), m_request.header.InvoiceNumber))
                    throw DuplicateInvoiceNumber(m_request.header.InvoiceNumber, log.file());
            }
            FilingRollback rollback;
            appendInvoice(rollback);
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
        return m_logs.front().file();
    }

private:
    std::vector<std::filesystem::path> targetLogs() const
    {
        std::vector<std::filesystem::path> logs{InvoiceFiler::monthlyLog(m_request.header.InvoiceDate)};
        if (m_request.annualLog)
            logs.push_back(InvoiceFiler::annualLog(m_request.header.InvoiceDate));
        if (!m_request.recurringLog.empty())
            logs.push_back(ProgramFolder::resolve(m_request.recurringLog));
        return logs;
    }

    std::vector<std::filesystem::path> missingFiles(const std::vector<std::filesystem::path>& logs) const
    {
        std::vector<std::filesystem::path> files;
        for (const std::filesystem::path& log : logs) {
            files.push_back(log);
            files.push_back(DataFileNames::itemFileOf(log));
        }
        files.push_back(ProgramFolder::resolve(OverflowFileName));
        std::erase_if(files, [](const std::filesystem::path& file) { return std::filesystem::exists(file); });
        return files;
    }

    void open(const std::vector<std::filesystem::path>& logs)
    {
        for (const std::filesystem::path& log : logs) {
            m_logs.push_back(OpenLogFile(log));
            m_items.push_back(OpenItemFile(DataFileNames::itemFileOf(log)));
        }
        if (m_request.overflow)
            m_overflow.emplace(OpenOverflowFile(ProgramFolder::resolve(OverflowFileName)));
        if (!m_request.customerWrites.empty())
            m_customers.emplace(OpenCustomerFile(m_request.customerFile));
        if (!m_request.productWrites.empty()) {
            m_products.emplace(OpenProductFile(m_request.productFile));
            m_keywords.emplace(OpenKeywordFile(DataFileNames::keywordFileOf(m_products->file())));
        }
    }

    // Locks every target in one order of their names, so two filings never wait on each
    // other crosswise.
    void holdAll()
    {
        std::vector<RecordFile*> files;
        for (LogFile& log : m_logs)
            files.push_back(&log.records());
        for (ItemFile& items : m_items)
            files.push_back(&items.records());
        if (m_overflow)
            files.push_back(&m_overflow->records());
        if (m_customers)
            files.push_back(&m_customers->records());
        if (m_products) {
            files.push_back(&m_products->records());
            files.push_back(&m_keywords->records());
        }
        std::sort(files.begin(), files.end(),
                  [](const RecordFile* a, const RecordFile* b) { return a->file() < b->file(); });
        for (RecordFile* file : files)
            m_holds.push_back(std::make_unique<RecordFile::Hold>(*file));
    }

    template <class Record>
    void append(DataFile<Record>& file, const Record& record, FilingRollback& rollback)
    {
        noteAppend(file, rollback, m_noted);
        file.append(record);
    }

    void appendInvoice(FilingRollback& rollback)
    {
        append(m_logs.front(), m_request.header, rollback);
        if (m_overflow)
            append(*m_overflow, *m_request.overflow, rollback);
        for (std::size_t i = 1; i < m_logs.size(); ++i)
            append(m_logs[i], m_request.header, rollback);
        for (const InvoiceItemRecord& item : m_request.items) {
            for (ItemFile& file : m_items)
                append(file, item, rollback);
        }
    }

    // A new record in the appending pass, a changed one in the rewriting pass.
    template <class File, class Append, class Rewrite>
    void writeBackRecord(File& file, const DataWriteBack& write, bool appending,
                         FilingRollback& rollback, Append appendRecord, Rewrite rewriteRecord)
    {
        if (write.index.has_value() == appending)
            return;
        if (appending) {
            noteAppend(file, rollback, m_noted);
            appendRecord(file, write.lines);
        } else {
            noteRewrite(file, *write.index, rollback);
            rewriteRecord(file, write.lines, *write.index);
        }
    }

    // New customers and products (and every keyword) are appended in the first pass;
    // changed records are rewritten in place in the second.
    void writeBack(bool appending, FilingRollback& rollback)
    {
        for (const DataWriteBack& write : m_request.customerWrites)
            writeBackRecord(*m_customers, write, appending, rollback, AppendCustomerRecord, WriteCustomerRecord);
        for (const DataWriteBack& write : m_request.productWrites) {
            if (appending) {
                KeywordRecord keyword;
                keyword.ProductID = write.lines.at(0);
                keyword.Keyword = write.lines.at(productKeywordEntry);
                append(*m_keywords, keyword, rollback);
            }
            writeBackRecord(*m_products, write, appending, rollback, AppendProductRecord, WriteProductRecord);
        }
    }

    const FilingRequest& m_request;
    // A deque keeps every file at its place while more are added: the rollback and the
    // holds refer to them.
    std::deque<LogFile> m_logs;
    std::deque<ItemFile> m_items;
    std::optional<OverflowFile> m_overflow;
    std::optional<CustomerFile> m_customers;
    std::optional<ProductFile> m_products;
    std::optional<KeywordFile> m_keywords;
    std::vector<std::unique_ptr<RecordFile::Hold>> m_holds;
    std::vector<const void*> m_noted;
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
    return LogNumberIndex::shared().holds(log, number);
}

std::filesystem::path InvoiceFiler::file(const FilingRequest& request)
{
    return Filing(request).run();
}

} // namespace bexa
