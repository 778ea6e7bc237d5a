/*
 * Turns text into header field content that survives transport, then cuts the finished field into
 * lines. Unstructured and DisplayName first blank out control characters, then choose between
 * plain text, a quoted string and encoded words. Parameter does the like for attributes whose
 * value is already UTF-8. Fold comes last, on the whole field with its label, and relies on the
 * blanks that EncodedWords puts between its words.
 */
#include "mail/MimeHeader.h"

#include "mail/TBase64.h"
#include "platform/core/Cp1252.h"

#include <algorithm>

namespace bexa::MimeHeader {

namespace {

// UTF-8 bytes in one encoded word: 60 base64 characters, 72 with "=?utf-8?B?" and "?=".
constexpr std::size_t kWordBytes = 45;

bool IsPrintableAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c <= 126; });
}

// UTF-8 as encoded words joined by blanks, each word ending on a whole character.
std::string EncodedWords(std::string_view ansi)
{
    const std::string utf8 = Cp1252::toUtf8(ansi);
    const std::string_view text(utf8);
    std::string words;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.size(), start + kWordBytes);
        // Steps back while the cut would fall on a continuation byte (10xxxxxx). With "é" (C3 A9)
        // at bytes 44 and 45 the end moves from 45 to 44, and the whole character opens the next
        // word.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        // The blank gives Fold a place to cut; readers drop blanks between adjacent encoded words.
        if (!words.empty())
            words += ' ';
        words += "=?utf-8?B?" + TBase64::Line(text.substr(start, end - start)) + "?=";
        start = end;
    }
    return words;
}

// True when every run of characters between blanks fits on a folded line.
bool Folds(std::string_view text)
{
    std::size_t run = 0;
    for (const char c : text) {
        // A folded line starts with its blank, which leaves 77 places for the run itself.
        run = c == ' ' ? 0 : run + 1;
        if (run > kLineWidth - 1)
            return false;
    }
    return true;
}

// The characters an extended parameter may carry unescaped. "%", "'" and "*" are left out because
// they are part of its syntax.
bool IsAttributeChar(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
        || std::string_view("!#$&+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

} // namespace

std::string Text(std::string_view text)
{
    std::string result(text);
    for (char& c : result) {
        // Compared as unsigned, since 8-bit characters can be negative as char and would be
        // blanked too.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127)
            c = ' ';
    }
    return result;
}

std::string QuotedString(std::string_view text)
{
    std::string result = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            result += '\\';
        result += c;
    }
    result += '"';
    return result;
}

std::string Unstructured(std::string_view ansi)
{
    const std::string text = Text(ansi);
    // "=?" would be read as the start of an encoded word.
    if (IsPrintableAscii(text) && Folds(text) && text.find("=?") == std::string::npos)
        return text;
    return EncodedWords(text);
}

std::string DisplayName(std::string_view ansi)
{
    const std::string text = Text(ansi);
    // Quoting cannot help a run that is too long, because Fold does not cut inside quotes; encoded
    // words can be cut.
    if (!IsPrintableAscii(text) || !Folds(text))
        return EncodedWords(text);
    // "Smith, John" must be quoted, or its comma would separate two addresses. A "=?" is quoted as
    // well, since encoded words are not recognised inside quotes.
    if (text.find_first_of("()<>[]:;@\\,.\"") == std::string::npos && text.find("=?") == std::string::npos)
        return text;
    return QuotedString(text);
}

std::string Parameter(std::string_view name, std::string_view utf8Value)
{
    // An empty value passes this test and gives name="".
    if (IsPrintableAscii(utf8Value))
        return std::string(name) + "=" + QuotedString(utf8Value);
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string result = std::string(name) + "*=utf-8''";
    for (const char c : utf8Value) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsAttributeChar(byte)) {
            result += c;
        } else {
            // "é" arrives as the bytes C3 A9 and leaves as "%C3%A9".
            result += '%';
            result += kHex[byte >> 4];
            result += kHex[byte & 15];
        }
    }
    return result;
}

std::vector<std::string> Fold(std::string_view field)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (field.size() - start > kLineWidth) {
        // The first line keeps its label and first word, a later one its first word.
        std::size_t from = start;
        if (start == 0 && !field.empty() && field[0] != ' ')
            from = field.find(':') == std::string_view::npos ? 0 : field.find(':') + 1;
        // Skips the blank after the label, so "Subject:" is not left alone on the first line.
        from = field.find_first_not_of(' ', from);
        if (from == std::string_view::npos)
            break;
        std::size_t cut = std::string_view::npos;
        bool quoted = false;
        for (std::size_t i = from; i < field.size(); ++i) {
            const char c = field[i];
            // An escaped character is passed over whole, so \" does not end the quoted string.
            if (quoted && c == '\\') {
                ++i;
                continue;
            }
            if (c == '"')
                quoted = !quoted;
            // A cut before a run of blanks that ends the field would leave a blank line.
            const bool canCut = !quoted && c == ' ' && field[i - 1] != ' '
                             && field.find_first_not_of(' ', i) != std::string_view::npos;
            if (!canCut)
                continue;
            // Past the width the last cut that fitted is used. If there was none, the first blank
            // beyond the width is taken, which keeps the overlong line as short as possible.
            if (i - start > kLineWidth && cut != std::string_view::npos)
                break;
            cut = i;
            if (i - start > kLineWidth)
                break;
        }
        // No usable blank is left, so the rest goes out as one long line.
        if (cut == std::string_view::npos)
            break;
        lines.emplace_back(field.substr(start, cut - start));
        // The blank stays at the head of the next line, so joining the lines gives the field back
        // unchanged.
        start = cut;
    }
    lines.emplace_back(field.substr(start));
    return lines;
}

} // namespace bexa::MimeHeader
