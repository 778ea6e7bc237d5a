#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// Comma-separated text as spreadsheets write and read it (RFC 4180): Windows-1252 lines
// ending in CR LF, fields holding a comma, a quote, CR or LF enclosed in quotes with inner
// quotes doubled. Numbers always use ".", whatever the user's locale.
namespace CsvFormat {

// The field with leading and trailing blanks removed, quoted where it must be, and also
// where it begins with "0", so a spreadsheet keeps "0042" as text.
std::string quoteField(std::string_view text);
// The fields, each through quoteField, joined by "," and ended with CR LF.
std::string line(const std::vector<std::string>& fields);
// The same for fields already written (numbers, a header): joined, never quoted.
std::string plainLine(const std::vector<std::string>& fields);
// Shortest general form with up to 15 significant digits: 7, 0, 12.5.
std::string number(double value);
// A number written as number() writes it; nothing for any other text.
std::optional<double> readNumber(std::string_view text);

// The records of a CSV text, fields unquoted and trimmed of blanks, empty fields in their
// place. Blank lines give no record. A UTF-8 text (with a byte-order mark, or valid UTF-8
// holding non-ASCII) is converted to Windows-1252 first.
std::vector<std::vector<std::string>> parse(std::string_view text);

} // namespace CsvFormat
} // namespace bexa
