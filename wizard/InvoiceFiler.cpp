/*
 * Files a finished invoice by splitting the request into parts by folder and running each part as
 * one journaled operation. The program-folder part comes first and carries the logs, items,
 * overflow, settings note and those customer and product files that lie there. Within a part,
 * files are opened, held under the journal, checked for a duplicate number and for moved records,
 * noted, and only then appended to and rewritten. Parts for other folders run after the invoice is
 * filed, and their failures are collected in the result rather than thrown.
 */
#include "wizard/InvoiceFiler.h"

#include "platform/core/OperationFolder.h"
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

// Position of the keyword in a product's DataWriteBack::lines, counted from 0 with the ID at entry
// 0, so the lines must hold at least seven entries.
constexpr std::size_t productKeywordEntry = 6;

// The overloads let findShown handle both record kinds. Their output must keep the same form as
// DataWriteBack::old, or no record would ever match what was shown.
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
    // The caller must have checked write.index, which is dereferenced here. Trying the old place
    // first matters when two records have equal contents: the one the user saw is chosen, not
    // merely the first.
    if (const std::optional<Record> there = file.read(*write.index); there && shownLines(*there) == write.old)
        return write.index;
    std::optional<std::size_t> found;
    // A record shown at index 5 and since moved to 3 fails the test above and is found here as 3.
    // The scan goes on only while found is empty, so an earlier match is not replaced by a later
    // one.
    file.scan([&](std::size_t index, std::span<const std::byte> bytes) {
        if (shownLines(Record::decode(bytes)) == write.old)
            found = index;
        return !found;
    });
    return found;
}

// Packs the records back to back so that one append can write them all. Record i fills the bytes
// from i * Size, so three records give a buffer of 3 * Size with the last starting at 2 * Size. No
// records give an empty buffer.
template <class Record>
std::vector<std::byte> encodedAll(const std::vector<Record>& records)
{
    std::vector<std::byte> bytes(records.size() * Record::Size);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].encode(std::span(bytes).subspan(i * Record::Size, Record::Size));
    return bytes;
}

// The part of a filing whose files lie in one folder, made as one operation there: the
// invoice itself in the program folder, with the customer and product files that lie there
// too; or the write-back into a customer or product file the user opened from another folder.
struct FilingPart {
    std::filesystem::path folder;
    bool invoice = false;
    bool customers = false;
    bool products = false;
};

// One operation in one folder, made for a single run, since open adds to the file lists. It keeps
// a reference to the request, which must outlive it. Writes that are not this part's are left as
// empty lists, and the later steps go by those lists.
class Filing {
public:
    Filing(const FilingRequest& request, const FilingPart& part)
        : m_request(request)
        , m_part(part)
        , m_customerWrites(part.customers ? request.customerWrites : std::vector<DataWriteBack>())
        , m_productWrites(part.products ? request.productWrites : std::vector<DataWriteBack>())
    {
    }

    OperationJournal::Completion run()
    {
        open();
        OperationJournal journal("Filing invoice " + m_request.header.InvoiceNumber, m_part.folder);
        // All the files must be open by now, as the journal takes pointers to them. The checks
        // below rely on these locks: an answer obtained before them could be outdated by another
        // program.
        journal.hold(files());
        // Under the locks, so no other filing adds the number meanwhile; the index reads
        // only what was appended since the check at Finish.
        for (const LogFile& log : m_logs) {
            if (LogNumberIndex::shared().holds(log.records(), m_request.header.InvoiceNumber))
                throw DuplicateInvoiceNumber(m_request.header.InvoiceNumber, log.file());
        }
        // Both lookups throw when a record is gone, and they come before apply, so a refused
        // filing has appended and rewritten nothing.
        const std::vector<std::size_t> customerIndexes = findAll(m_customers, m_customerWrites, "Customer");
        const std::vector<std::size_t> productIndexes = findAll(m_products, m_productWrites, "Product");
        // Sizes are noted for files that grow and the old contents for records that are
        // overwritten. Any new kind of write in apply needs its own note here, or it could not be
        // put back.
        for (RecordFile* file : appendedFiles())
            journal.noteSize(*file);
        for (const std::size_t index : customerIndexes)
            journal.noteRecord(m_customers->records(), index);
        for (const std::size_t index : productIndexes)
            journal.noteRecord(m_products->records(), index);
        // Only the invoice part notes the number, so a write-back in another folder does not note
        // it a second time.
        const bool notesNumber = m_part.invoice && m_request.noteNumber;
        if (notesNumber)
            journal.noteCopy(m_request.settingsFile);
        // The settings note comes last, after the record writes have succeeded. An exception from
        // any step leaves through apply, which is what gets the files put back.
        return journal.apply([&] {
            appendAll();
            rewriteAll(customerIndexes, productIndexes);
            if (notesNumber)
                m_request.noteNumber();
        });
    }

private:
    std::vector<std::filesystem::path> targetLogs() const
    {
        // The monthly log is always a target; with both the annual and a recurring log there are
        // three, and each gets the header and the items.
        std::vector<std::filesystem::path> logs{InvoiceFiler::monthlyLog(m_request.header.InvoiceDate)};
        if (m_request.annualLog)
            logs.push_back(InvoiceFiler::annualLog(m_request.header.InvoiceDate));
        if (!m_request.recurringLog.empty())
            logs.push_back(ProgramFolder::resolve(m_request.recurringLog));
        return logs;
    }

    void open()
    {
        if (m_part.invoice) {
            for (const std::filesystem::path& log : targetLogs()) {
                // Logs and item files are added in pairs, one item file for each log.
                m_logs.push_back(OpenLogFile(log));
                m_items.push_back(OpenItemFile(DataFileNames::itemFileOf(log)));
            }
            if (m_request.overflow)
                m_overflow.emplace(OpenOverflowFile(ProgramFolder::resolve(OverflowFileName)));
        }
        if (!m_customerWrites.empty())
            m_customers.emplace(OpenCustomerFile(m_request.customerFile));
        if (!m_productWrites.empty()) {
            m_products.emplace(OpenProductFile(m_request.productFile));
            // The keyword file is derived from the product file actually opened, so it follows a
            // product file chosen by the user.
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

    // Lists the files whose size must be noted before writing. A customer file belongs here only
    // when some write has no index. The product and keyword files belong here for any product
    // write, because appendAll adds a keyword even when the product itself is rewritten in place.
    std::vector<RecordFile*> appendedFiles()
    {
        std::vector<RecordFile*> files;
        for (LogFile& log : m_logs)
            files.push_back(&log.records());
        for (ItemFile& items : m_items)
            files.push_back(&items.records());
        if (m_overflow)
            files.push_back(&m_overflow->records());
        if (m_customers && std::any_of(m_customerWrites.begin(), m_customerWrites.end(),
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
            // The file is open whenever there are writes, since open goes by the same list, so the
            // dereference holds.
            const std::optional<std::size_t> found = findShown(*file, write);
            // The message names the record by its first shown line, or by its first new line when
            // nothing was recorded as shown.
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
        if (!m_items.empty()) {
            // The items are encoded once and the same bytes go to every item file.
            const std::vector<std::byte> items = encodedAll(m_request.items);
            for (ItemFile& file : m_items)
                file.records().append(items);
        }
        for (const DataWriteBack& write : m_customerWrites) {
            if (!write.index)
                AppendCustomerRecord(*m_customers, write.lines);
        }
        for (const DataWriteBack& write : m_productWrites) {
            KeywordRecord keyword;
            keyword.ProductID = write.lines.at(0);
            // The checked at() turns a product with too few lines into an exception inside apply,
            // so the whole part fails instead of filing a wrong keyword.
            keyword.Keyword = write.lines.at(productKeywordEntry);
            m_keywords->append(keyword);
            if (!write.index)
                AppendProductRecord(*m_products, write.lines);
        }
    }

    void rewriteAll(const std::vector<std::size_t>& customerIndexes, const std::vector<std::size_t>& productIndexes)
    {
        // The indexes hold one entry for each write that has an index, in the order findAll met
        // them. The iterator therefore advances only on those writes: for a rewrite, a new record
        // and a rewrite, the third write takes the second index. Changing the skip rule in one
        // place requires changing it in the other.
        auto customer = customerIndexes.begin();
        for (const DataWriteBack& write : m_customerWrites) {
            if (write.index)
                WriteCustomerRecord(*m_customers, write.lines, *customer++);
        }
        auto product = productIndexes.begin();
        for (const DataWriteBack& write : m_productWrites) {
            if (write.index)
                WriteProductRecord(*m_products, write.lines, *product++);
        }
    }

    const FilingRequest& m_request;
    const FilingPart m_part;
    const std::vector<DataWriteBack> m_customerWrites;
    const std::vector<DataWriteBack> m_productWrites;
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

// An answer of false reserves nothing; Filing::run asks again under the locks before it writes.
bool InvoiceFiler::holdsNumber(const std::filesystem::path& log, std::string_view number)
{
    return LogNumberIndex::shared().holds(log, number);
}

bool InvoiceFiler::Filed::wroteBack(const std::filesystem::path& file) const
{
    // Compares the path as the request spelled it, not its resolved form, so callers must pass
    // that same path. A file that had no writes also gives true.
    return std::none_of(notWrittenBack.begin(), notWrittenBack.end(),
                        [&](const WriteBackFailure& failure) { return failure.file == file; });
}

InvoiceFiler::Filed InvoiceFiler::file(const FilingRequest& request)
{
    const OperationFolder programFolder;
    const auto inProgramFolder = [&](const std::filesystem::path& file, const std::vector<DataWriteBack>& writes) {
        // Without writes the path is not even resolved and counts as being here, which keeps an
        // unused file from creating a part of its own.
        return writes.empty() || programFolder.nameOf(ProgramFolder::resolve(ExpandDataFileName(file))).has_value();
    };
    const bool customersHere = inProgramFolder(request.customerFile, request.customerWrites);
    const bool productsHere = inProgramFolder(request.productFile, request.productWrites);
    // Braced initialisers are evaluated in order, and an exception from run leaves this function
    // before any write-back elsewhere begins.
    Filed filed{monthlyLog(request.header.InvoiceDate),
                Filing(request, {programFolder.path(), true, customersHere, productsHere}).run(),
                {}};
    // A customer or product file the user opened from another folder is written back once
    // the invoice is filed, as an operation of that folder: a journal names only files of
    // its own folder. The invoice stays filed whatever happens to it.
    std::vector<std::pair<FilingPart, std::vector<std::filesystem::path>>> elsewhere;
    // Customer and product files in the same other folder share one part, and so one operation.
    // They then succeed or fail together, and a failure is reported for both.
    const auto addElsewhere = [&](const std::filesystem::path& file, bool customers) {
        const std::filesystem::path resolved = ProgramFolder::resolve(ExpandDataFileName(file));
        for (auto& [part, files] : elsewhere) {
            if (OperationFolder(part.folder).nameOf(resolved)) {
                (customers ? part.customers : part.products) = true;
                files.push_back(file);
                return;
            }
        }
        elsewhere.push_back({{resolved.parent_path(), false, customers, !customers}, {file}});
    };
    if (!customersHere)
        addElsewhere(request.customerFile, true);
    if (!productsHere)
        addElsewhere(request.productFile, false);
    for (const auto& [part, files] : elsewhere) {
        // Stays empty only when the part ran and its completion was flushed. A part that was
        // written but not flushed is therefore reported too, with the completion's own wording.
        std::string why;
        try {
            const OperationJournal::Completion completion = Filing(request, part).run();
            if (!completion.flushed())
                why = completion.told("It was written back");
        } catch (const std::exception& error) {
            why = error.what();
        }
        if (!why.empty()) {
            for (const std::filesystem::path& file : files)
                filed.notWrittenBack.push_back({file, why});
        }
    }
    return filed;
}

} // namespace bexa
