/*
 * Writes single fields and whole lines of CSV text and reads numbers and guarded texts back. Text
 * goes through quoteField, which trims, guards and quotes it, while numbers and headers are joined
 * as they are. unguarded takes back the guard alone; trimmed blanks are lost, and removing quotes
 * is left to CsvReader.
 */
#include "dataeditor/CsvFormat.h"

#include "dataeditor/CsvReader.h"
#include "platform/core/Formatting.h"
#include "platform/core/LocaleInfo.h"
#include "records/StringHelpers.h"

#include <cmath>

namespace bexa::CsvFormat {

namespace {

constexpr std::string_view lineEnd = "\r\n";

// A spreadsheet would run the text as a formula, or it was guarded against that: after its
// leading apostrophes it begins with "=", "+", "-" or "@". One apostrophe more guards it, so
// a text that itself begins with an apostrophe comes back whole.
bool runsAsFormula(std::string_view text)
{
    // A text of apostrophes alone has no such position and needs no guard.
    const std::size_t start = text.find_first_not_of('\'');
    return start != std::string_view::npos && std::string_view("=+-@").find(text[start]) != std::string_view::npos;
}

} // namespace

std::string quoteField(std::string_view text)
{
    // Trimmed before the test, so that blanks in front cannot hide a leading "=".
    std::string guarded(Trim(text));
    if (runsAsFormula(guarded))
        guarded.insert(0, 1, '\'');
    const std::string_view trimmed = guarded;
    const bool quoted = trimmed.find_first_of(",\"\r\n") != std::string_view::npos
                        || trimmed.starts_with('0');
    if (!quoted)
        return std::string(trimmed);
    std::string result = "\"";
    for (char c : trimmed) {
        // Each inner quote is written twice: a"b becomes "a""b".
        result += c;
        if (c == '"')
            result += '"';
    }
    return result + "\"";
}

std::string unguarded(std::string_view field)
{
    // Removes a single apostrophe, and only before a formula: '=1 gives =1, ''=1 gives '=1, and
    // 'tis stays as it is.
    if (field.starts_with('\'') && runsAsFormula(field))
        field.remove_prefix(1);
    return std::string(field);
}

std::string plainLine(const std::vector<std::string>& fields)
{
    std::string result;
    for (std::size_t i = 0; i < fields.size(); ++i)
        result += (i == 0 ? "" : ",") + fields[i];
    return result + std::string(lineEnd);
}

std::string line(const std::vector<std::string>& fields)
{
    std::vector<std::string> quoted;
    quoted.reserve(fields.size());
    for (const std::string& field : fields)
        quoted.push_back(quoteField(field));
    return plainLine(quoted);
}

std::string number(double value)
{
    if (!std::isfinite(value))
        return {};
    return Format::floatToStr(value, LocaleInfo::us());
}

std::optional<double> readNumber(std::string_view text)
{
    const std::optional<long double> value = Format::tryStrToFloat(Trim(text), LocaleInfo::us());
    // Tested as a double, since that is the value handed back.
    if (!value || !std::isfinite(static_cast<double>(*value)))
        return std::nullopt;
    return static_cast<double>(*value);
}

std::vector<std::vector<std::string>> parse(std::string_view text)
{
    // The first reading tells the encoding, the second converts.
    CsvReader probe(text, CsvReader::Encoding::Ansi);
    // Must run to the end, because a later line may hold the first bytes that tell the encoding.
    while (probe.next()) {
    }
    CsvReader reader(text, probe.lookedLikeUtf8() ? CsvReader::Encoding::Utf8 : CsvReader::Encoding::Ansi);
    std::vector<std::vector<std::string>> records;
    while (std::optional<CsvReader::Record> record = reader.next())
        records.push_back(std::move(record->fields));
    return records;
}

} // namespace bexa::CsvFormat
