#pragma once

#include "dataeditor/ProgressSink.h"
#include "dataeditor/RecordEditor.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// A dBase III table (.dbf) written by the editor: the 32-byte header dated today and
// marked Windows-1252 (language driver 0x03), one 32-byte descriptor per field, the 0x0D
// terminator, the records (a blank deletion flag, then every field padded to its length)
// and the 0x1A end-of-file mark.
class DbfTable {
public:
    struct Field {
        std::string name; // at most 10 characters
        char type = 'C';  // 'C' character, 'F' floating-point
        std::size_t length = 0;
        std::size_t decimals = 0;
    };

    // A number too large for its field even without decimals.
    class FitError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    explicit DbfTable(std::vector<Field> fields);

    static DbfTable CustomerTable();
    static DbfTable ProductTable();

    // The number with as many of the field's decimals as fit its length, right-aligned;
    // nothing when even the integer part does not fit.
    static std::optional<std::string> FitNumber(double value, const Field& field);

    // Adds a record: the texts fill the character fields in order (cut or padded with
    // blanks), the numbers the 'F' fields. Throws FitError naming the record and the field
    // for a number that does not fit. A value that is no number (NaN, infinite, from a
    // damaged record) leaves its field blank, which readers take as empty.
    void AddRecord(const std::vector<std::string>& texts, const std::vector<double>& numbers);
    // The whole file's bytes.
    std::string Bytes() const;
    // Number fields left blank because their value was no number.
    std::size_t BlankNumbers() const noexcept { return m_blankNumbers; }

    // Writes the open file's records as a table to target, through a temporary file and a
    // rename, so the table is complete and closed when this returns. Returns the number
    // fields left blank.
    template <class Record>
    static std::size_t Export(const RecordEditor<Record>& editor, const std::filesystem::path& target,
                       ProgressSink& progress);

private:
    std::vector<Field> m_fields;
    std::size_t m_recordCount = 0;
    std::size_t m_blankNumbers = 0;
    std::string m_records;
};

} // namespace bexa
