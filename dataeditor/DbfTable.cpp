/*
 * Builds a dBase table in memory and writes it in one go. Export() checks the target, decodes the
 * editor's records one by one and has AddRecord() append each as a fixed-width row to m_records.
 * Bytes() then puts the header in front, which has to wait until the record count is final. A
 * number that does not fit throws before the target is written.
 */
#include "dataeditor/DbfTable.h"

#include "dataeditor/DataFileKind.h"
#include "dataeditor/ExportProgress.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Formatting.h"
#include "platform/core/LocaleInfo.h"
#include "records/Real48.h"
#include "records/StringHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bexa {

namespace {

constexpr std::size_t HeaderSize = 32;
constexpr std::size_t DescriptorSize = 32;
constexpr std::size_t NameSize = 11;
constexpr char FieldTerminator = 0x0D;
constexpr char EndOfFile = 0x1A;
// The header byte that names the code page of the texts; without it readers guess ASCII
// or the system's code page.
constexpr std::size_t LanguageDriverAt = 29;
constexpr char WindowsAnsi = 0x03;

// Stores the low byte first and needs the string to be long enough already. A customer row of 271
// bytes (0x010F) becomes 0F 01.
void putLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The order must be that of the character columns in CustomerTable(), since AddRecord() matches
// texts to fields by position only.
std::vector<std::string> textsOf(const CustomerRecord& record)
{
    std::vector<std::string> texts{record.Name};
    texts.insert(texts.end(), record.Lines.begin(), record.Lines.end());
    return texts;
}

std::vector<std::string> textsOf(const ProductRecord& record)
{
    return {record.ProductID, record.ProductName, record.Description};
}

std::vector<double> numbersOf(const CustomerRecord&)
{
    return {};
}

std::vector<double> numbersOf(const ProductRecord& record)
{
    return {record.Tax1, record.Tax2, record.UnitCost};
}

// Picks the table by record type alone. There is no argument to overload on, hence the
// specializations.
template <class Record>
DbfTable tableFor();

template <>
DbfTable tableFor<CustomerRecord>()
{
    return DbfTable::CustomerTable();
}

template <>
DbfTable tableFor<ProductRecord>()
{
    return DbfTable::ProductTable();
}

} // namespace

DbfTable::DbfTable(std::vector<Field> fields)
    : m_fields(std::move(fields))
{
}

DbfTable DbfTable::CustomerTable()
{
    return DbfTable({{"Name", 'C', 30, 0},
                     {"Company", 'C', 40, 0},
                     {"Address2", 'C', 40, 0},
                     {"Address3", 'C', 40, 0},
                     {"Address4", 'C', 40, 0},
                     {"Address5", 'C', 40, 0},
                     {"Address6", 'C', 40, 0}});
}

DbfTable DbfTable::ProductTable()
{
    // Row length is 136: the deletion flag, 115 characters of text and 20 of numbers. The numeric
    // columns must stay in the order numbersOf() gives.
    return DbfTable({{"ProdID", 'C', 15, 0},
                     {"Product", 'C', 50, 0},
                     {"Describe", 'C', 50, 0},
                     {"Tax1", 'F', 5, 2},
                     {"Tax2", 'F', 5, 2},
                     {"UnitCost", 'F', 10, 4}});
}

// Tries the field's full decimals first, then one fewer each time. In a field of length 5 with 2
// decimals, 123.5 is too long as 123.50 but fits as 123.5. 123.45 gives nothing, since one decimal
// would change the price.
std::optional<std::string> DbfTable::FitNumber(double value, const Field& field)
{
    const auto fixed = [value](int decimals) {
        return Format::floatToStrF(value, FloatFormat::Fixed, 18, decimals, LocaleInfo::us());
    };
    // Decimals below the cents are dropped to fit; the cents themselves only where they are
    // zero, since a price must never change on the way out.
    constexpr int CentDecimals = 2;
    // A field with fewer than two decimals is measured by its own precision, not by cents it could
    // never hold.
    const int kept = std::min(static_cast<int>(field.decimals), CentDecimals);
    const long double cents = Format::strToFloat(fixed(kept), LocaleInfo::us());
    // Signed on purpose: the count has to drop below zero to end the loop.
    for (int decimals = static_cast<int>(field.decimals); decimals >= 0; --decimals) {
        const std::string text = fixed(decimals);
        if (text.size() > field.length)
            continue;
        // Both sides have gone through text and back, so equal amounts compare equal in spite of
        // binary fractions. With four decimals, 123456.7891 may lose its last digit to fit ten
        // characters, as three is still above the cents.
        if (decimals < kept && Format::strToFloat(text, LocaleInfo::us()) != cents)
            return std::nullopt;
        return std::string(field.length - text.size(), ' ') + text;
    }
    return std::nullopt;
}

void DbfTable::AddRecord(const std::vector<std::string>& texts, const std::vector<double>& numbers)
{
    std::string record = " ";
    std::size_t text = 0;
    std::size_t number = 0;
    for (const Field& field : m_fields) {
        if (field.type == 'C') {
            // Texts and numbers are counted separately, so the two kinds of field may be mixed in
            // any order. A missing text becomes blanks, a missing number zero.
            std::string value = text < texts.size() ? texts[text] : std::string();
            ++text;
            value.resize(field.length, ' ');
            record += value;
            continue;
        }
        const double value = number < numbers.size() ? numbers[number] : 0.0;
        ++number;
        // Must come before FitNumber(), which expects a real number. The blanks take the full
        // width, or the fields behind would shift.
        if (!std::isfinite(value)) {
            record += std::string(field.length, ' ');
            ++m_blankNumbers;
            continue;
        }
        const std::optional<std::string> fitted = FitNumber(value, field);
        if (!fitted)
            throw FitError("Record " + std::to_string(m_recordCount + 1) + ": "
                           + Real48::decimalText(value, LocaleInfo::us())
                           + " does not fit the dBase field " + field.name + ".");
        record += *fitted;
    }
    // Appended only when all its fields fit, so a FitError leaves no partial row behind.
    m_records += record;
    ++m_recordCount;
}

std::string DbfTable::Bytes() const
{
    std::size_t recordSize = 1;
    for (const Field& field : m_fields)
        recordSize += field.length;
    // The extra byte is the terminator. Seven customer fields give 32 + 224 + 1 = 257, and readers
    // find the first record at that offset.
    const std::size_t headerSize = HeaderSize + DescriptorSize * m_fields.size() + 1;
    std::string bytes(headerSize, '\0');
    const CalendarDate today = DateTime::decodeDate(Clock::today());
    bytes[0] = 0x03;
    // One byte holds the years since 1900, so 2025 is stored as 125.
    bytes[1] = static_cast<char>(today.year - 1900);
    bytes[2] = static_cast<char>(today.month);
    bytes[3] = static_cast<char>(today.day);
    putLittleEndian(bytes, 4, static_cast<std::uint32_t>(m_recordCount), 4);
    putLittleEndian(bytes, 8, static_cast<std::uint32_t>(headerSize), 2);
    putLittleEndian(bytes, 10, static_cast<std::uint32_t>(recordSize), 2);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const std::size_t at = HeaderSize + DescriptorSize * i;
        const Field& field = m_fields[i];
        // Replaces as many bytes as it inserts, so the header keeps its size. At most ten are
        // used, which leaves the eleventh as the closing zero.
        bytes.replace(at, std::min(field.name.size(), NameSize - 1), field.name, 0, NameSize - 1);
        bytes[at + 11] = field.type;
        bytes[at + 16] = static_cast<char>(field.length);
        bytes[at + 17] = static_cast<char>(field.decimals);
    }
    bytes[LanguageDriverAt] = WindowsAnsi;
    bytes[headerSize - 1] = FieldTerminator;
    return bytes + m_records + EndOfFile;
}

template <class Record>
std::size_t DbfTable::Export(const RecordEditor<Record>& editor, const std::filesystem::path& target,
                      ProgressSink& progress)
{
    RequireExportTarget(target, editor.file());
    DbfTable table = tableFor<Record>();
    const int records = static_cast<int>(editor.count());
    // Lives until the function is left, so the progress also covers the write and is hidden after
    // an exception.
    ExportProgress shown(progress, "Exporting " + UpCaseString(editor.file().filename().string()) + "...", records);
    editor.data().scan([&](std::size_t, std::span<const std::byte> bytes) {
        const Record record = Record::decode(bytes);
        table.AddRecord(textsOf(record), numbersOf(record));
        shown.step();
        return true;
    });
    AtomicFile::write(target, table.Bytes());
    return table.BlankNumbers();
}

// The body is in this source file, so each record type needs its instantiation here. A new type
// also needs textsOf(), numbersOf() and tableFor().
template std::size_t DbfTable::Export(const RecordEditor<CustomerRecord>&, const std::filesystem::path&,
                               ProgressSink&);
template std::size_t DbfTable::Export(const RecordEditor<ProductRecord>&, const std::filesystem::path&,
                               ProgressSink&);

} // namespace bexa
