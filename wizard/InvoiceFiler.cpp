#include "wizard/InvoiceFiler.h"

#include "platform/core/OperationJournal.h"
#include "platform/core/ProgramFolder.h"
#include "records/CustomerRoutines.h"
#include "records/DataFile.h"
#include "records/DataFileNames.h"
#include "records/ProductRoutines.h"
#include "records/LogNumberIndex.h"

#include <algorithm>
#include <deque>

namespace bexa {

namespace {

constexpr std::size_t productKeywordEntry = 6;

std::vector<std::string> shownLines(const CustomerRecord& record)
{
    return AddressBlockToLines(record);
}

std::vector<std::string> shownLines(const ProductRecord& record)
{
    return ProductToLines(record);
}

// Where the record shown is now: at its old index when it is still there, else the first
// record with the same contents; nothing when another program changed or removed it.
template <class Record>
std::optional<std::size_t> findShown(const DataFile<Record>& file, const DataWriteBack& write)
{
    if (const std::optional<Record> there = file.read(*write.index); there && shownLines(*there) == write.old)
        return write.index;
    std::optional<std::size_t> found;
    file.scan([&](std::size_t index, std::span<const std::byte> bytes) {
        if (shownLines(Record::decode(bytes)) == write.old)
            found = index;
        return !found;
    });
    return found;
}

template <class Record>
std::vector<std::byte> encodedAll(const std::vector<Record>& records)
{
    std::vector<std::byte> bytes(records.size() * Record::Size);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].encode(std::span(bytes).subspan(i * Record::Size, Record::Size));
    return bytes;
}

class Filing {
public:
    explicit Filing(const FilingRequest& request)
        : m_request(request)
    {
    }

    InvoiceFiler::Filed run()
    {
        open(targetLogs());
        OperationJournal journal("Filing invoice " + m_request.header.InvoiceNumber);
        journal.hold(files());
        // Under the locks, so no other filing adds the number meanwhile; the index reads
        // only what was appended since the check at Finish.
        for (const LogFile& log : m_logs) {
            if (LogNumberIndex::shared().holds(log.file(), m_request.header.InvoiceNumber))
                throw DuplicateInvoiceNumber(m_request.header.InvoiceNumber, log.file());
        }
        const std::vector<std::size_t> customerIndexes = findAll(m_customers, m_request.customerWrites, "Customer");
        const std::vector<std::size_t> productIndexes = findAll(m_products, m_request.productWrites, "Product");
        for (RecordFile* file : appendedFiles())
            journal.noteSize(*file);
        for (const std::size_t index : customerIndexes)
            journal.noteRecord(m_customers->records(), index);
        for (const std::size_t index : productIndexes)
            journal.noteRecord(m_products->records(), index);
        if (m_request.noteNumber)
            journal.noteCopy(m_request.settingsFile);
        OperationJournal::Completion completion = journal.apply([&] {
            appendAll();
            rewriteAll(customerIndexes, productIndexes);
            if (m_request.noteNumber)
                m_request.noteNumber();
        });
        return {m_logs.front().file(), std::move(completion)};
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

    std::vector<RecordFile*> files()
    {
        std::vector<RecordFile*> all = appendedFiles();
        if (m_customers)
            all.push_back(&m_customers->records());
        if (m_products)
            all.push_back(&m_products->records());
        return all;
    }

    std::vector<RecordFile*> appendedFiles()
    {
        std::vector<RecordFile*> files;
        for (LogFile& log : m_logs)
            files.push_back(&log.records());
        for (ItemFile& items : m_items)
            files.push_back(&items.records());
        if (m_overflow)
            files.push_back(&m_overflow->records());
        if (m_customers && std::any_of(m_request.customerWrites.begin(), m_request.customerWrites.end(),
                                       [](const DataWriteBack& write) { return !write.index; }))
            files.push_back(&m_customers->records());
        if (m_products) {
            files.push_back(&m_products->records());
            files.push_back(&m_keywords->records());
        }
        return files;
    }

    // The records to rewrite, found again under the locks.
    template <class Record>
    static std::vector<std::size_t> findAll(const std::optional<DataFile<Record>>& file,
                                            const std::vector<DataWriteBack>& writes, const std::string& kind)
    {
        std::vector<std::size_t> indexes;
        for (const DataWriteBack& write : writes) {
            if (!write.index)
                continue;
            const std::optional<std::size_t> found = findShown(*file, write);
            if (!found)
                throw ChangedRecord(kind + " record \"" + (write.old.empty() ? write.lines : write.old).front() + "\" in "
                                    + file->file().filename().string()
                                    + " was changed or removed by another program since it was shown.");
            indexes.push_back(*found);
        }
        return indexes;
    }

    void appendAll()
    {
        const std::vector<InvoiceRecord> header{m_request.header};
        for (LogFile& log : m_logs)
            log.records().append(encodedAll(header));
        if (m_overflow)
            m_overflow->records().append(encodedAll(std::vector{*m_request.overflow}));
        const std::vector<std::byte> items = encodedAll(m_request.items);
        for (ItemFile& file : m_items)
            file.records().append(items);
        for (const DataWriteBack& write : m_request.customerWrites) {
            if (!write.index)
                AppendCustomerRecord(*m_customers, write.lines);
        }
        for (const DataWriteBack& write : m_request.productWrites) {
            KeywordRecord keyword;
            keyword.ProductID = write.lines.at(0);
            keyword.Keyword = write.lines.at(productKeywordEntry);
            m_keywords->append(keyword);
            if (!write.index)
                AppendProductRecord(*m_products, write.lines);
        }
    }

    void rewriteAll(const std::vector<std::size_t>& customerIndexes, const std::vector<std::size_t>& productIndexes)
    {
        auto customer = customerIndexes.begin();
        for (const DataWriteBack& write : m_request.customerWrites) {
            if (write.index)
                WriteCustomerRecord(*m_customers, write.lines, *customer++);
        }
        auto product = productIndexes.begin();
        for (const DataWriteBack& write : m_request.productWrites) {
            if (write.index)
                WriteProductRecord(*m_products, write.lines, *product++);
        }
    }

    const FilingRequest& m_request;
    // A deque keeps every file at its place while more are added: the journal holds them.
    std::deque<LogFile> m_logs;
    std::deque<ItemFile> m_items;
    std::optional<OverflowFile> m_overflow;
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
    return LogNumberIndex::shared().holds(log, number);
}

InvoiceFiler::Filed InvoiceFiler::file(const FilingRequest& request)
{
    return Filing(request).run();
}

} // namespace bexa
