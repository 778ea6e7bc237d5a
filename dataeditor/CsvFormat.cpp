#include "dataeditor/CsvFormat.h"

#include "platform/core/Cp1252.h"
#include "platform/core/Formatting.h"
#include "platform/core/LocaleInfo.h"
#include "records/StringHelpers.h"

#include <cmath>

namespace bexa::CsvFormat {

namespace {

constexpr std::string_view lineEnd = "\r\n";

// Valid UTF-8 that holds at least one multi-byte sequence.
bool isUtf8WithNonAscii(std::string_view text)
{
    bool nonAscii = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (byte >= 0xF0 && byte <= 0xF4)
            length = 4;
        else if (byte >= 0xE0)
            length = 3;
        else if (byte >= 0xC2 && byte <= 0xDF)
            length = 2;
        else if (byte >= 0x80)
            return false;
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        nonAscii = nonAscii || length > 1;
        i += length;
    }
    return nonAscii;
}

std::string toAnsi(std::string_view text)
{
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.starts_with(bom))
        return Cp1252::fromUtf8(text.substr(bom.size()));
    if (isUtf8WithNonAscii(text))
        return Cp1252::fromUtf8(text);
    return std::string(text);
}

} // namespace

std::string quoteField(std::string_view text)
{
    const std::string_view trimmed = Trim(text);
    const bool quoted = trimmed.find_first_of(",\"\r\n") != std::string_view::npos
                        || trimmed.starts_with('0');
    if (!quoted)
        return std::string(trimmed);
    std::string result = "\"";
    for (char c : trimmed) {
        result += c;
        if (c == '"')
            result += '"';
    }
    return result + "\"";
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
    return Format::floatToStr(value, LocaleInfo::us());
}

std::optional<double> readNumber(std::string_view text)
{
    const std::optional<long double> value = Format::tryStrToFloat(Trim(text), LocaleInfo::us());
    if (!value || !std::isfinite(static_cast<double>(*value)))
        return std::nullopt;
    return static_cast<double>(*value);
}

std::vector<std::vector<std::string>> parse(std::string_view source)
{
    const std::string text = toAnsi(source);
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> fields;
    std::string field;
    bool inQuotes = false;
    bool lineHasContent = false;
    const auto endField = [&] {
        fields.emplace_back(Trim(field));
        field.clear();
    };
    const auto endLine = [&] {
        if (lineHasContent) {
            endField();
            records.push_back(std::move(fields));
        }
        fields.clear();
        field.clear();
        lineHasContent = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inQuotes) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                inQuotes = false;
            else
                field += c;
            continue;
        }
        if (c == '"') {
            inQuotes = true;
            lineHasContent = true;
        } else if (c == ',') {
            endField();
            lineHasContent = true;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            endLine();
        } else {
            field += c;
            lineHasContent = lineHasContent || c != ' ';
        }
    }
    endLine();
    return records;
}

} // namespace bexa::CsvFormat
