#pragma once

#include "dataeditor/CsvReader.h"
#include "dataeditor/ProgressSink.h"
#include "dataeditor/RecordEditor.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

inline constexpr std::array<std::string_view, 7> CustomerCsvHeader{
    "Contact Name", "Company or Addr Line1", "Addr Line2", "Addr Line3",
    "Addr Line4",   "Addr Line5",            "Addr Line6"};

// A data file as CSV and back. Customers: contact name and the six lines. Products: ID,
// name, description, Tax1, Tax2, unit cost.
//
// An import reads the CSV file twice, a block at a time: Check finds what would not fit
// before anything is written, Import then appends the records that fit.
template <class Record>
class CsvExchange {
public:
    // What an import of a CSV file would give.
    struct ImportCheck {
        CsvReader::Encoding encoding = CsvReader::Encoding::Ansi;
        // The line of a header row at the top, which is passed over.
        std::optional<std::size_t> headerLine;
        // That header row is the one this editor writes.
        bool ownHeader = false;
        // Records that will be imported.
        std::size_t fitting = 0;
        // Lines left out: more fields holding data than a record has.
        std::size_t wrongShape = 0;
        // Lines imported with fewer fields than a record has: the missing ones are empty.
        std::size_t shortLines = 0;
        // Numbers those lines lack, which will be stored as 0.
        std::size_t missingNumbers = 0;
        // Lines left out: a price or tax with which no invoice could compute a line of the
        // product.
        std::size_t tooLarge = 0;
        // Numbers that cannot be read and will be stored as 0.
        std::size_t unreadableNumbers = 0;
        // Fields holding line breaks, which become blanks (or fill the empty address
        // lines that follow).
        std::size_t lineBreaks = 0;
        // Fields of a UTF-8 file holding letters the data file cannot keep, which become
        // "?", and those letters, each once (UTF-8).
        std::size_t unstorable = 0;
        std::string unstorableLetters;
        // The first few findings, one line of text each, and how many more there are.
        std::vector<std::string> notes;
        std::size_t notesLeftOut = 0;

        // Lines would be left out, numbers set to 0, letters lost or a foreign header
        // passed over: the user has to agree first.
        bool needsConsent() const
        {
            return wrongShape != 0 || tooLarge != 0 || unreadableNumbers != 0 || missingNumbers != 0
                   || unstorable != 0
                   || (headerLine && !ownHeader);
        }
    };

    static constexpr std::size_t MaxNotes = 10;

    // header: the column names of the first line.
    explicit CsvExchange(std::vector<std::string> header);

    std::size_t fieldCount() const noexcept { return m_header.size(); }

    // Writes the header and every record to target, through a temporary file and a rename.
    // Throws EditorRefusal for a target that is the data file or has a data-file
    // extension, IoError when writing fails (the old target stays whole). Returns how many
    // numbers were written empty because they were no number (a damaged record).
    std::size_t Export(const RecordEditor<Record>& editor, const std::filesystem::path& target,
                ProgressSink& progress) const;

    // Reads the CSV file through and says what an import would do. Throws CsvError for a
    // file that cannot be read as CSV (nothing may be imported from it), IoError.
    ImportCheck Check(const std::filesystem::path& csv) const;
    // Appends the records that fit, as check found them, a block at a time; returns how
    // many were appended. completion, when given, says whether they reached the disk.
    std::size_t Import(const std::filesystem::path& csv, const ImportCheck& check,
                       RecordEditor<Record>& editor, ProgressSink& progress,
                       OperationJournal::Completion* completion = nullptr) const;

private:
    // The fields of a line as a record's columns, missing ones empty; nothing for a line
    // with more data than a record holds.
    std::optional<std::vector<std::string>> columnsOf(std::vector<std::string> fields) const;
    // csv is read again to see whether the lines after a first line of names hold data.
    bool isHeader(const std::filesystem::path& csv, const std::vector<std::string>& fields, bool& own) const;

    std::vector<std::string> m_header;
};

extern template class CsvExchange<CustomerRecord>;
extern template class CsvExchange<ProductRecord>;

} // namespace bexa
