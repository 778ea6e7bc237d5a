#pragma once

#include "platform/core/RecordFile.h"
#include "records/CustomerRecord.h"
#include "records/InvoiceItemRecord.h"
#include "records/InvoiceRecord.h"
#include "records/KeywordRecord.h"
#include "records/OverflowRecord.h"
#include "records/ProductMemoRecord.h"
#include "records/ProductRecord.h"
#include "records/RecordScanner.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>

namespace bexa {

// An open data file of one record type. Opening for writing creates a missing file and
// never truncates; opening for reading needs read access only and a file that exists.
// The name is taken as ExpandDataFileName takes it, and a relative name lies in the
// program folder. Every I/O failure throws IoError with the OS error code.
template <class Record>
class DataFile {
public:
    using Access = RecordFile::Access;

    explicit DataFile(const std::filesystem::path& name, Access access = Access::ReadWrite);
    // Opened for reading, or nothing when the file is missing or cannot be read: for a
    // file that only adds to what is shown, whose absence means "none".
    static std::optional<DataFile> openIfReadable(const std::filesystem::path& name);

    const std::filesystem::path& file() const noexcept { return m_file.file(); }
    std::size_t count() const { return m_file.count(); }

    // The record at index, or nothing past the last whole record.
    std::optional<Record> read(std::size_t index) const;
    // Rewrites the record at index in place; an index at or past the end throws IoError,
    // since records are only added by append.
    void write(std::size_t index, const Record& record);
    // Rewrites the record at index from its bytes as they are under the write lock: change
    // gets them and edits only the fields it changes; false from it writes nothing
    // (RecordFile::update).
    template <class Change>
    bool update(std::size_t index, Change&& change)
    {
        return m_file.update(index, std::forward<Change>(change));
    }
    // Appends at the end as it is under the write lock, so concurrent appenders never
    // overwrite each other; returns the index the record got.
    std::size_t append(const Record& record);
    // Appends the records together in file order; returns the index of the first.
    std::size_t append(std::span<const Record> records);
    // Cuts the file back to count records (undoing appends that must not stay).
    void truncate(std::size_t count) { m_file.truncate(count); }
    // The write lock kept across several changes through this file (RecordFile::Hold).
    RecordFile& records() noexcept { return m_file; }
    const RecordFile& records() const noexcept { return m_file; }
    // False for a file opened for reading only.
    bool writable() const noexcept { return m_file.writable(); }

    // visit(index, bytes) -> bool over the raw records from index 0 in large blocks;
    // false stops. Returns the index after the last record visited.
    template <class Visit>
    std::size_t scan(Visit&& visit) const
    {
        RecordScanner scanner(m_file);
        return scanner.forEach(std::forward<Visit>(visit));
    }

    // visit(firstIndex, bytes) -> bool over blocks of whole raw records; false stops.
    template <class Visit>
    std::size_t scanBlocks(Visit&& visit) const
    {
        RecordScanner scanner(m_file);
        return scanner.forEachBlock(std::forward<Visit>(visit));
    }

    // The first record whose raw bytes satisfy matches, decoded into record.
    template <class Matches>
    std::optional<std::size_t> findFirst(Matches&& matches, Record& record) const
    {
        std::optional<std::size_t> found;
        scan([&](std::size_t index, std::span<const std::byte> bytes) {
            if (!matches(bytes))
                return true;
            record = Record::decode(bytes);
            found = index;
            return false;
        });
        return found;
    }

private:
    using Bytes = std::array<std::byte, Record::Size>;
    static Bytes encoded(const Record& record);

    RecordFile m_file;
};

using CustomerFile = DataFile<CustomerRecord>;
using ProductFile = DataFile<ProductRecord>;
using KeywordFile = DataFile<KeywordRecord>;
using MemoFile = DataFile<ProductMemoRecord>;
using LogFile = DataFile<InvoiceRecord>;
using ItemFile = DataFile<InvoiceItemRecord>;
using OverflowFile = DataFile<OverflowRecord>;

extern template class DataFile<CustomerRecord>;
extern template class DataFile<ProductRecord>;
extern template class DataFile<KeywordRecord>;
extern template class DataFile<ProductMemoRecord>;
extern template class DataFile<InvoiceRecord>;
extern template class DataFile<InvoiceItemRecord>;
extern template class DataFile<OverflowRecord>;

CustomerFile OpenCustomerFile(const std::filesystem::path& name);
ProductFile OpenProductFile(const std::filesystem::path& name);
KeywordFile OpenKeywordFile(const std::filesystem::path& name);
MemoFile OpenMemoFile(const std::filesystem::path& name);
LogFile OpenLogFile(const std::filesystem::path& name);
ItemFile OpenItemFile(const std::filesystem::path& name);
OverflowFile OpenOverflowFile(const std::filesystem::path& name);

// A stored name as a path here: every "\" separates folders, as it did where the files
// were made ("C:\data\a.bwc" gives "C:/data/a.bwc"). A name with a folder part stays
// otherwise as it is; a bare name is joined to the program folder.
std::filesystem::path ExpandDataFileName(const std::filesystem::path& name);

} // namespace bexa
