/*
 * Joins the typed records to the untyped record file: a record is encoded into a buffer of exactly
 * Record::Size bytes before it is written and decoded after it is read. Names go through
 * ExpandDataFileName and then ProgramFolder::resolve before the file is opened. The member
 * templates are defined here and instantiated for a fixed list of record types.
 */
#include "records/DataFile.h"

#include "platform/core/ProgramFolder.h"

#include <algorithm>
#include <vector>

namespace bexa {

template <class Record>
DataFile<Record>::DataFile(const std::filesystem::path& name)
    : m_file(ProgramFolder::resolve(ExpandDataFileName(name)), Record::Size)
{
}

template <class Record>
DataFile<Record>::DataFile(const std::filesystem::path& name, RecordFile::ReadOnly readOnly)
    : m_file(ProgramFolder::resolve(ExpandDataFileName(name)), Record::Size, readOnly)
{
}

template <class Record>
std::optional<Record> DataFile<Record>::read(std::size_t index) const
{
    // The buffer is not initialised; it is decoded only once read has reported success.
    Bytes bytes;
    if (!m_file.read(index, bytes))
        return std::nullopt;
    return Record::decode(bytes);
}

template <class Record>
void DataFile<Record>::write(std::size_t index, const Record& record)
{
    m_file.write(index, encoded(record));
}

template <class Record>
std::size_t DataFile<Record>::append(const Record& record)
{
    return m_file.append(encoded(record));
}

template <class Record>
std::size_t DataFile<Record>::append(std::span<const Record> records)
{
    // The records are laid end to end in one buffer and handed over in a single append, which
    // keeps them adjacent in the file. Three customer records take 831 bytes, the second starting
    // at 277.
    std::vector<std::byte> bytes(records.size() * Record::Size);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].encode(std::span(bytes).subspan(i * Record::Size, Record::Size));
    return m_file.append(bytes);
}

template <class Record>
typename DataFile<Record>::Bytes DataFile<Record>::encoded(const Record& record)
{
    // Zeroed first, so a byte that encode leaves alone is written as 0 and not as stray memory.
    Bytes bytes{};
    record.encode(bytes);
    return bytes;
}

// The header declares these instantiations extern and other sources cannot see the definitions
// above, so a new record type needs a line in both places or it will not link.
template class DataFile<CustomerRecord>;
template class DataFile<ProductRecord>;
template class DataFile<KeywordRecord>;
template class DataFile<ProductMemoRecord>;
template class DataFile<InvoiceRecord>;
template class DataFile<InvoiceItemRecord>;
template class DataFile<OverflowRecord>;

CustomerFile OpenCustomerFile(const std::filesystem::path& name) { return CustomerFile(name); }
ProductFile OpenProductFile(const std::filesystem::path& name) { return ProductFile(name); }
KeywordFile OpenKeywordFile(const std::filesystem::path& name) { return KeywordFile(name); }
MemoFile OpenMemoFile(const std::filesystem::path& name) { return MemoFile(name); }
LogFile OpenLogFile(const std::filesystem::path& name) { return LogFile(name); }
ItemFile OpenItemFile(const std::filesystem::path& name) { return ItemFile(name); }
OverflowFile OpenOverflowFile(const std::filesystem::path& name) { return OverflowFile(name); }

std::filesystem::path ExpandDataFileName(const std::filesystem::path& name)
{
    std::string text = name.native();
    std::replace(text.begin(), text.end(), '\\', '/');
    // A name with a folder part may still be relative: "data\a.bwc" gives "data/a.bwc", and the
    // constructors resolve it afterwards.
    if (text.find('/') != std::string::npos)
        return text;
    return ProgramFolder::path() / text;
}

} // namespace bexa
