#include "dataeditor/CsvExchange.h"

#include "dataeditor/CsvFormat.h"
#include "dataeditor/DataFileKind.h"
#include "dataeditor/ExportProgress.h"
#include "platform/core/AtomicFile.h"
#include "records/RecordBytes.h"
#include "records/StringHelpers.h"

#include <optional>

namespace bexa {

namespace {


std::string fieldAt(const std::vector<std::string>& fields, std::size_t index)
{
    return index < fields.size() ? fields[index] : std::string();
}

std::string csvLine(const CustomerRecord& record)
{
    std::vector<std::string> fields{record.Name};
    fields.insert(fields.end(), record.Lines.begin(), record.Lines.end());
    return CsvFormat::line(fields);
}

std::string csvLine(const ProductRecord& record)
{
    return CsvFormat::plainLine({CsvFormat::quoteField(record.ProductID),
                                 CsvFormat::quoteField(record.ProductName),
                                 CsvFormat::quoteField(record.Description),
                                 CsvFormat::number(record.Tax1), CsvFormat::number(record.Tax2),
                                 CsvFormat::number(record.UnitCost)});
}

template <class Record>
Record recordOf(const std::vector<std::string>& fields, const std::vector<std::string>& header,
                std::size_t line, std::vector<typename CsvExchange<Record>::ZeroedField>& zeroed);

template <>
CustomerRecord recordOf<CustomerRecord>(const std::vector<std::string>& fields,
                                        const std::vector<std::string>&, std::size_t,
                                        std::vector<CsvExchange<CustomerRecord>::ZeroedField>&)
{
    CustomerRecord record;
    record.Name = RecordBytes::cut(fieldAt(fields, 0), CustomerRecord::NameLength);
    for (std::size_t i = 0; i < CustomerRecord::LineCount; ++i)
        record.Lines[i] = RecordBytes::cut(fieldAt(fields, i + 1), CustomerRecord::LineLength);
    return record;
}

template <>
ProductRecord recordOf<ProductRecord>(const std::vector<std::string>& fields,
                                      const std::vector<std::string>& header, std::size_t line,
                                      std::vector<CsvExchange<ProductRecord>::ZeroedField>& zeroed)
{
    ProductRecord record;
    record.ProductID = RecordBytes::cut(fieldAt(fields, 0), ProductRecord::ProductIDLength);
    record.ProductName = RecordBytes::cut(fieldAt(fields, 1), ProductRecord::ProductNameLength);
    record.Description = RecordBytes::cut(fieldAt(fields, 2), ProductRecord::DescriptionLength);
    const auto number = [&](std::size_t index) {
        const std::string text = fieldAt(fields, index);
        const std::optional<double> value = text.empty() ? 0.0 : CsvFormat::readNumber(text);
        if (!value)
            zeroed.push_back({line, fieldAt(header, index)});
        return value.value_or(0.0);
    };
    record.Tax1 = number(3);
    record.Tax2 = number(4);
    record.UnitCost = number(5);
    return record;
}

} // namespace

template <class Record>
CsvExchange<Record>::CsvExchange(std::vector<std::string> header)
    : m_header(std::move(header))
{
}

template <class Record>
void CsvExchange<Record>::Export(const RecordEditor<Record>& editor,
                                 const std::filesystem::path& target, ProgressSink& progress) const
{
    const DataFile<Record>& file = editor.data();
    RequireExportTarget(target, file.file());
    const int records = static_cast<int>(file.count());
    ExportProgress shown(progress, "Exporting " + UpCaseString(file.file().filename().string()) + "...", records);
    std::string text = CsvFormat::plainLine(m_header);
    file.scan([&](std::size_t, std::span<const std::byte> bytes) {
        text += csvLine(Record::decode(bytes));
        shown.step();
        return true;
    });
    AtomicFile::write(target, text);
}

template <class Record>
typename CsvExchange<Record>::ImportResult
CsvExchange<Record>::Import(std::string_view csv, RecordEditor<Record>& editor,
                            ProgressSink& progress) const
{
    std::vector<std::vector<std::string>> rows = CsvFormat::parse(csv);
    std::size_t first = 0;
    if (!rows.empty() && rows.front() == m_header)
        first = 1;
    ImportResult result;
    progress.start("Importing CSV File into " + editor.file().filename().string() + "...",
                   static_cast<int>(rows.size() - first));
    std::vector<Record> records;
    records.reserve(rows.size() - first);
    for (std::size_t i = first; i < rows.size(); ++i) {
        records.push_back(recordOf<Record>(rows[i], m_header, i + 1, result.zeroed));
        progress.step();
    }
    editor.appendAll(records);
    progress.finish();
    result.imported = records.size();
    return result;
}

template class CsvExchange<CustomerRecord>;
template class CsvExchange<ProductRecord>;

} // namespace bexa
