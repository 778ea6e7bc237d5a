#pragma once

#include "dataeditor/ProgressSink.h"
#include "dataeditor/RecordEditor.h"

#include <array>
#include <string_view>

#include <filesystem>
#include <string>
#include <vector>

namespace bexa {

inline constexpr std::array<std::string_view, 7> CustomerCsvHeader{
    "Contact Name", "Company or Addr Line1", "Addr Line2", "Addr Line3",
    "Addr Line4",   "Addr Line5",            "Addr Line6"};

// A data file as CSV and back. Customers: contact name and the six lines. Products: ID,
// name, description, Tax1, Tax2, unit cost.
template <class Record>
class CsvExchange {
public:
    // A number field an import could not read and stored as 0.
    struct ZeroedField {
        std::size_t record = 0; // 1-based, counting the CSV text's records
        std::string column;
    };
    struct ImportResult {
        std::size_t imported = 0;
        std::vector<ZeroedField> zeroed;
    };

    // header: the column names of the first line.
    explicit CsvExchange(std::vector<std::string> header);

    // Writes the header and every record to target, through a temporary file and a rename.
    // Throws EditorRefusal for a target that is the data file or has a data-file
    // extension, IoError when writing fails (the old target stays whole).
    void Export(const RecordEditor<Record>& editor, const std::filesystem::path& target,
                ProgressSink& progress) const;
    // Appends a record for every record of the CSV text to file; a first record equal to
    // the header is passed over. Missing trailing fields are empty.
    ImportResult Import(std::string_view csv, RecordEditor<Record>& editor,
                        ProgressSink& progress) const;

private:
    std::vector<std::string> m_header;
};

extern template class CsvExchange<CustomerRecord>;
extern template class CsvExchange<ProductRecord>;

} // namespace bexa
