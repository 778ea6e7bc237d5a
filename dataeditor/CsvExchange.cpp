/*
 * Turns customer and product records into CSV text and reads such text back into records that are
 * appended through an editor. The templates hold the common course of an export or import, while
 * small overloads, chosen by a record or by a null pointer of its type, supply what differs
 * between the two kinds. An import takes two passes: Check counts and notes, and its result gives
 * Import the encoding, the header line to pass over and the expected number of records. Both
 * passes send each line through the same conversion and size test, so for an unchanged file they
 * leave out the same lines.
 */
#include "dataeditor/CsvExchange.h"

#include "dataeditor/CsvFormat.h"
#include "dataeditor/DataFileKind.h"
#include "dataeditor/EditorRules.h"
#include "dataeditor/ExportProgress.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Cp1252.h"
#include "records/InvoiceCalculator.h"
#include "records/RecordBytes.h"
#include "records/StringHelpers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bexa {

namespace {

constexpr std::string_view lineBreakChars = "\r\n";

std::string csvLine(const CustomerRecord& record)
{
    std::vector<std::string> fields{record.Name};
    fields.insert(fields.end(), record.Lines.begin(), record.Lines.end());
    return CsvFormat::line(fields);
}

std::string csvLine(const ProductRecord& record)
{
    // The numbers bypass quoteField on purpose: it would put an apostrophe before -5, as before a
    // formula, and quotes around 0.5.
    return CsvFormat::plainLine({CsvFormat::quoteField(record.ProductID),
                                 CsvFormat::quoteField(record.ProductName),
                                 CsvFormat::quoteField(record.Description),
                                 CsvFormat::number(record.Tax1), CsvFormat::number(record.Tax2),
                                 CsvFormat::number(record.UnitCost)});
}

std::size_t notNumbers(const CustomerRecord&)
{
    return 0;
}

// Counts the values that CsvFormat::number writes as an empty field, so that Export can report
// them.
std::size_t notNumbers(const ProductRecord& record)
{
    const std::array values{record.Tax1, record.Tax2, record.UnitCost};
    return static_cast<std::size_t>(std::ranges::count_if(values, [](double value) { return !std::isfinite(value); }));
}

bool holdsLineBreak(std::string_view field)
{
    return field.find_first_of(lineBreakChars) != std::string_view::npos;
}

// The field's lines, trimmed, empty ones left out.
std::vector<std::string> linesOf(std::string_view field)
{
    std::vector<std::string> lines;
    while (!field.empty()) {
        // Without a further break the rest of the field is the last line. A CR LF pair is cut at
        // the CR, and the LF then yields an empty line, which is dropped: "a\r\nb" gives "a" and
        // "b".
        const std::size_t end = std::min(field.find_first_of(lineBreakChars), field.size());
        const std::string_view line = Trim(field.substr(0, end));
        if (!line.empty())
            lines.emplace_back(line);
        // The break itself is removed too, but never more than is left, because remove_prefix past
        // the end is undefined.
        field.remove_prefix(std::min(end + 1, field.size()));
    }
    return lines;
}

// Every line break becomes one blank.
std::string oneLine(std::string_view field)
{
    std::string joined;
    for (const std::string& line : linesOf(field))
        joined += (joined.empty() ? "" : " ") + line;
    return joined;
}

// A number field: empty gives 0, as does a text that is no number (which Check reports).
double numberOf(const std::string& text)
{
    return text.empty() ? 0.0 : CsvFormat::readNumber(text).value_or(0.0);
}

// An empty field counts as readable, so a blank price becomes 0 without being reported as
// unreadable.
bool readableNumber(const std::string& text)
{
    return text.empty() || CsvFormat::readNumber(text).has_value();
}

// The pointer is never read; it only selects the overload for the record type. The fields must
// already have gone through columnsOf, because the indexes here are not checked.
CustomerRecord recordOf(const std::vector<std::string>& fields, const CustomerRecord*)
{
    CustomerRecord record;
    record.Name = RecordBytes::cut(oneLine(CsvFormat::unguarded(fields[0])), CustomerRecord::NameLength);
    std::array<std::string, CustomerRecord::LineCount> lines;
    // All lines are filled before any is split, because the split below looks ahead for empty
    // ones.
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i] = CsvFormat::unguarded(fields[i + 1]);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!holdsLineBreak(lines[i]))
            continue;
        // The lines of a field go to the empty address lines after it while there are
        // enough of them; otherwise they are joined by blanks.
        const std::vector<std::string> parts = linesOf(lines[i]);
        // Counts the empty lines directly after this one, stopping at the first that holds text,
        // so no address line already filled is overwritten.
        std::size_t empty = 0;
        while (i + 1 + empty < lines.size() && lines[i + 1 + empty].empty())
            ++empty;
        // The first part stays in line i, so n parts need n - 1 empty lines. "A\nB\nC" followed by
        // two empty lines fills all three; followed by only one, it becomes "A B C" in its own
        // line.
        if (parts.size() > 1 && parts.size() - 1 <= empty) {
            std::copy(parts.begin(), parts.end(), lines.begin() + static_cast<std::ptrdiff_t>(i));
            // Passes over the lines just filled; the loop's own increment then moves to the first
            // line after them.
            i += parts.size() - 1;
        } else {
            lines[i] = oneLine(lines[i]);
        }
    }
    // Cutting to the stored length comes last, so that a long field is first spread over several
    // lines and each part is cut on its own.
    for (std::size_t i = 0; i < lines.size(); ++i)
        record.Lines[i] = RecordBytes::cut(lines[i], CustomerRecord::LineLength);
    return record;
}

ProductRecord recordOf(const std::vector<std::string>& fields, const ProductRecord*)
{
    // The guard is removed first, then line breaks become blanks, and only the resulting text is
    // cut to the length the record stores.
    const auto text = [&](std::size_t index, std::size_t length) {
        return RecordBytes::cut(oneLine(CsvFormat::unguarded(fields[index])), length);
    };
    ProductRecord record;
    record.ProductID = text(0, ProductRecord::ProductIDLength);
    record.ProductName = text(1, ProductRecord::ProductNameLength);
    record.Description = text(2, ProductRecord::DescriptionLength);
    record.Tax1 = numberOf(fields[3]);
    record.Tax2 = numberOf(fields[4]);
    record.UnitCost = numberOf(fields[5]);
    return record;
}

std::optional<std::size_t> tooLargeColumnOf(const CustomerRecord&)
{
    return std::nullopt;
}

// The unit cost before the taxes on it.
std::optional<std::size_t> tooLargeColumnOf(const ProductRecord& record)
{
    // Each test adds one more tax to a quantity of 1, so the first that fails names the column
    // that tipped it: a cost that fits alone but not with Tax1 gives column 3.
    constexpr std::size_t tax1Column = 3;
    constexpr std::size_t tax2Column = 4;
    constexpr std::size_t unitCostColumn = 5;
    if (!InvoiceCalculator::lineFits(1, record.UnitCost, 0, 0))
        return unitCostColumn;
    if (!InvoiceCalculator::lineFits(1, record.UnitCost, record.Tax1, 0))
        return tax1Column;
    if (!InvoiceCalculator::lineFits(1, record.UnitCost, record.Tax1, record.Tax2))
        return tax2Column;
    return std::nullopt;
}

// The columns that hold numbers.
constexpr std::size_t numberColumns(const CustomerRecord*) { return 0; }
// The number columns are the last ones of a record; callers count back from the end of the fields.
constexpr std::size_t numberColumns(const ProductRecord*) { return 3; }

// Another program's header row names its columns in a few words, without digits.
constexpr std::size_t columnNameLength = 30;

bool holdsDigit(std::string_view text)
{
    return std::ranges::any_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

bool readsAsColumnName(const std::string& field)
{
    return !field.empty() && field.size() <= columnNameLength && !holdsDigit(field);
}

// A record after the first holds a digit in one of the first `columns` columns.
bool digitsFollow(const std::filesystem::path& csv, std::size_t columns)
{
    // A reader of its own, so that the caller's place in the file is kept. Ansi is enough here,
    // since digits have the same bytes in Windows-1252 and UTF-8.
    CsvReader reader(csv, CsvReader::Encoding::Ansi);
    reader.next();
    while (const std::optional<CsvReader::Record> record = reader.next()) {
        // A short record may have fewer fields than the header has names, so the range is limited
        // to what was read.
        const auto end = record->fields.begin() + static_cast<std::ptrdiff_t>(std::min(columns, record->fields.size()));
        if (std::any_of(record->fields.begin(), end, [](const std::string& field) { return holdsDigit(field); }))
            return true;
    }
    return false;
}

std::string fieldsText(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " field" : " fields");
}

} // namespace

// The number of names sets fieldCount, and the conversions index fixed columns: customers need
// seven names, products six.
template <class Record>
CsvExchange<Record>::CsvExchange(std::vector<std::string> header)
    : m_header(std::move(header))
{
}

template <class Record>
std::size_t CsvExchange<Record>::Export(const RecordEditor<Record>& editor,
                                 const std::filesystem::path& target, ProgressSink& progress) const
{
    const DataFile<Record>& file = editor.data();
    // The target is checked before any record is read, so a refused export has no effect on it.
    RequireExportTarget(target, file.file());
    const int records = static_cast<int>(file.count());
    ExportProgress shown(progress, "Exporting " + UpCaseString(file.file().filename().string()) + "...", records);
    std::string text = CsvFormat::plainLine(m_header);
    std::size_t emptied = 0;
    file.scan([&](std::size_t, std::span<const std::byte> bytes) {
        const Record record = Record::decode(bytes);
        text += csvLine(record);
        emptied += notNumbers(record);
        shown.step();
        return true;
    });
    // The text is written only after the scan has gone through, so an error while reading or
    // decoding leaves the old target as it was.
    AtomicFile::write(target, text);
    return emptied;
}

template <class Record>
std::optional<std::vector<std::string>> CsvExchange<Record>::columnsOf(std::vector<std::string> fields) const
{
    // Empty columns a spreadsheet adds after the last one are no data.
    if (fields.size() > fieldCount()
        && !std::all_of(fields.begin() + static_cast<std::ptrdiff_t>(fieldCount()), fields.end(),
                        [](const std::string& field) { return field.empty(); }))
        return std::nullopt;
    // Works both ways: surplus columns, known to be empty by now, are dropped, and missing ones
    // are added as empty strings. Later code can therefore index every column up to fieldCount.
    fields.resize(fieldCount());
    return fields;
}

template <class Record>
bool CsvExchange<Record>::isHeader(const std::filesystem::path& csv, const std::vector<std::string>& fields,
                                   bool& own) const
{
    // Upper and lower case are ignored, so a header retyped in capitals still counts as the
    // editor's own and needs no consent.
    own = std::ranges::equal(m_header, fields, [](const std::string& name, const std::string& field) {
        return UpCaseString(name) == UpCaseString(field);
    });
    if (own)
        return true;
    // A header written with other column names: no number column holds a number.
    const std::size_t numbers = numberColumns(static_cast<const Record*>(nullptr));
    // Customers have no number columns, and all_of is true for an empty range; without the first
    // test every customer file would lose its first line as a header. An empty number field speaks
    // against a header, since a product line may simply lack its price.
    if (numbers != 0
        && std::all_of(fields.end() - static_cast<std::ptrdiff_t>(numbers), fields.end(),
                       [](const std::string& field) { return !field.empty() && !readableNumber(field); }))
        return true;
    // Or a name over each column it fills, where the lines below hold digits: a list of
    // names alone holds none anywhere.
    const auto filledEnd = std::find_if(fields.rbegin(), fields.rend(),
                                        [](const std::string& field) { return !field.empty(); })
                               .base();
    // One past the last field with text: "Name,Company,,,,," gives 2. A gap before that point
    // fails the name test, as an empty field is no name.
    const auto named = static_cast<std::size_t>(filledEnd - fields.begin());
    // digitsFollow stands last because it reads the file again; the cheaper tests spare most data
    // lines that.
    return named != 0 && std::all_of(fields.begin(), filledEnd, readsAsColumnName) && digitsFollow(csv, named);
}

template <class Record>
typename CsvExchange<Record>::ImportCheck
CsvExchange<Record>::Check(const std::filesystem::path& csv) const
{
    ImportCheck check;
    // Keeps the first MaxNotes findings as text and only counts the rest, so a badly damaged file
    // cannot fill memory with notes.
    const auto note = [&check](std::size_t line, const std::string& text) {
        if (check.notes.size() < MaxNotes)
            check.notes.push_back("line " + std::to_string(line) + ": " + text);
        else
            ++check.notesLeftOut;
    };
    const std::string kind = LowerCaseString(EditorRules<Record>::kindName);
    const std::size_t numbers = numberColumns(static_cast<const Record*>(nullptr));
    CsvReader reader(csv, CsvReader::Encoding::Ansi);
    // Letters are lost only if the file turns out to be UTF-8, known at its end.
    ImportCheck letters;
    const auto noteLetters = [&](const CsvReader::Record& record) {
        for (const auto& [column, found] : record.unstorable) {
            ++letters.unstorable;
            if (letters.notes.size() < MaxNotes)
                letters.notes.push_back("line " + std::to_string(record.line) + ": " + m_header[column]
                                        + " holds letters a Windows-1252 file cannot store");
            letters.unstorableLetters = Cp1252::unstorableLetters(letters.unstorableLetters + found);
        }
    };
    bool first = true;
    while (std::optional<CsvReader::Record> record = reader.next()) {
        // Cleared whatever becomes of the record: if the first one has the wrong shape, the second
        // is not taken for a header.
        const bool firstRecord = std::exchange(first, false);
        // Counted before the fields are moved from and before columnsOf pads them; afterwards a
        // short line could no longer be told from a full one.
        const std::size_t fieldsRead = record->fields.size();
        const std::optional<std::vector<std::string>> columns = columnsOf(std::move(record->fields));
        if (!columns) {
            ++check.wrongShape;
            note(record->line, fieldsText(fieldsRead) + ", where a " + kind + " line has "
                                   + std::to_string(fieldCount()) + " separated by commas");
            continue;
        }
        const std::vector<std::string>& fields = *columns;
        bool own = false;
        if (firstRecord && isHeader(csv, fields, own)) {
            check.headerLine = record->line;
            check.ownHeader = own;
            if (!own)
                note(record->line, "a header row; it is left out");
            continue;
        }
        // Tests the record as Import would build it, with unreadable numbers already 0, so that
        // both passes decide alike.
        if (const std::optional<std::size_t> column =
                tooLargeColumnOf(recordOf(fields, static_cast<const Record*>(nullptr)))) {
            ++check.tooLarge;
            note(record->line, m_header[*column] + " " + fields[*column]
                                   + " is too large for an invoice to compute; the line is left out");
            continue;
        }
        ++check.fitting;
        if (fieldsRead < fieldCount()) {
            ++check.shortLines;
            // Only number columns count as missing. With six columns, three of them numbers, a
            // line of four fields lacks two numbers, and a line of two fields lacks three, not
            // four. For customers nothing is missing here.
            const std::size_t present = std::max(fieldsRead, fieldCount() - numbers);
            if (present < fieldCount()) {
                check.missingNumbers += fieldCount() - present;
                std::string names;
                for (std::size_t i = present; i < fieldCount(); ++i)
                    names += (i == present ? "" : ", ") + m_header[i];
                note(record->line, names + " missing; set to 0");
            }
        }
        // Reached only by lines that will be imported, so letters in a line left out are not
        // reported as lost.
        noteLetters(*record);
        for (std::size_t i = 0; i < fieldCount(); ++i) {
            // A padded column is empty and so readable; a missing number is not reported a second
            // time here.
            if (i >= fieldCount() - numbers && !readableNumber(fields[i])) {
                ++check.unreadableNumbers;
                note(record->line, m_header[i] + " \"" + fields[i] + "\" is not a number");
            } else if (holdsLineBreak(fields[i])) {
                ++check.lineBreaks;
                note(record->line, m_header[i] + " holds a line break");
            }
        }
    }
    if (reader.lookedLikeUtf8()) {
        check.encoding = CsvReader::Encoding::Utf8;
        check.unstorable = letters.unstorable;
        check.unstorableLetters = std::move(letters.unstorableLetters);
        for (std::string& text : letters.notes) {
            if (check.notes.size() < MaxNotes)
                check.notes.push_back(std::move(text));
            else
                ++check.notesLeftOut;
        }
        // The loop above counted the texts that found no room; this adds the findings that never
        // got a text. With 25 findings, 10 texts and room for 3, it is 7 + 15 = 22 left out.
        check.notesLeftOut += letters.unstorable - letters.notes.size();
    }
    return check;
}

template <class Record>
std::size_t CsvExchange<Record>::Import(const std::filesystem::path& csv, const ImportCheck& check,
                                        RecordEditor<Record>& editor, ProgressSink& progress,
                                        OperationJournal::Completion* completion) const
{
    progress.start("Importing CSV File into " + editor.file().filename().string() + "...",
                   static_cast<int>(check.fitting));
    CsvReader reader(csv, check.encoding);
    // Read and appended a block at a time, all in one operation: the import is whole or
    // not there, even after a crash, and memory stays flat whatever the file's size.
    constexpr std::size_t blockRecords = 8192;
    std::vector<Record> block;
    block.reserve(std::min<std::size_t>(check.fitting, blockRecords));
    std::size_t imported = 0;
    // The returned span points into block, which the next call clears and refills. Lines passed
    // over do not count towards the block, so an empty one arises only at the end of the file,
    // never from a long run of lines left out. 20,000 records come as 8192, 8192 and 3616.
    const OperationJournal::Completion made = editor.appendAll([&]() -> std::span<const Record> {
        block.clear();
        while (block.size() < blockRecords) {
            std::optional<CsvReader::Record> record = reader.next();
            if (!record)
                break;
            // Without a header in the check headerLine is empty and equals no line number, so
            // nothing is passed over.
            if (record->line == check.headerLine)
                continue;
            const std::optional<std::vector<std::string>> columns = columnsOf(std::move(record->fields));
            if (!columns)
                continue;
            Record read = recordOf(*columns, static_cast<const Record*>(nullptr));
            if (tooLargeColumnOf(read))
                continue;
            block.push_back(std::move(read));
            progress.step();
        }
        imported += block.size();
        return block;
    });
    progress.finish();
    if (completion)
        *completion = made;
    return imported;
}

// The member definitions are in this source file and the header declares these instances extern,
// so another record type needs its own line here as well as its own overloads above.
template class CsvExchange<CustomerRecord>;
template class CsvExchange<ProductRecord>;

} // namespace bexa
