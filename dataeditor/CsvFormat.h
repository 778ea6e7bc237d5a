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

// The field with leading and trailing blanks removed, quoted where it must be and where it
// begins with "0", as the exports have always been written. Quotes do not keep a
// spreadsheet from reading 0042 as the number 42: only choosing "Text" for the column when
// opening the file does. A text a spreadsheet would take for a formula (beginning with
// "=", "+", "-" or "@", also after apostrophes of its own) gets an apostrophe in front, so
// it is shown and never run.
std::string quoteField(std::string_view text);
// A field as it was before quoteField guarded it against being run as a formula.
std::string unguarded(std::string_view field);
// The fields, each through quoteField, joined by "," and ended with CR LF.
std::string line(const std::vector<std::string>& fields);
// The same for fields already written (numbers, a header): joined, never quoted.
std::string plainLine(const std::vector<std::string>& fields);
// Shortest general form with up to 15 significant digits: 7, 0, 12.5. Nothing for a value
// that is no number (NaN, infinite), which no reader could take back.
std::string number(double value);
// A number written as number() writes it; nothing for any other text.
std::optional<double> readNumber(std::string_view text);

// The records of a CSV text as CsvReader reads them. A UTF-8 text (with a byte-order
// mark, or valid UTF-8 holding non-ASCII) is converted to Windows-1252.
std::vector<std::vector<std::string>> parse(std::string_view text);

} // namespace CsvFormat
} // namespace bexa
