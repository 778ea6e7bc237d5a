#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// Header fields that any mail program reads as they were written: text outside printable
// ASCII travels as encoded words (RFC 2047) or as an extended parameter (RFC 2231), and a
// long field is folded.
namespace MimeHeader {

// The text with line breaks and other control characters made blanks, so it cannot start
// a header line of its own.
std::string Text(std::string_view text);
// "text" with quotes and backslashes escaped.
std::string QuotedString(std::string_view text);
// Windows-1252 text for an unstructured field (the subject): as it stands when it is
// printable ASCII that folds, else as UTF-8 encoded words.
std::string Unstructured(std::string_view ansi);
// A Windows-1252 display name: as it stands, quoted when it holds specials, or as encoded
// words when it is not ASCII.
std::string DisplayName(std::string_view ansi);
// name="value" for printable ASCII, else name*=utf-8''value with the bytes %-escaped.
std::string Parameter(std::string_view name, std::string_view utf8Value);
// The field cut before blanks outside quotes into lines of at most kLineWidth characters
// where the blanks allow; every line after the first begins with the blank.
std::vector<std::string> Fold(std::string_view field);

constexpr std::size_t kLineWidth = 78;

} // namespace MimeHeader
} // namespace bexa
