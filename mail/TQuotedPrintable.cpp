#include "mail/TQuotedPrintable.h"

#include "mail/Mime.h"

#include <ios>

namespace bexa {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendEscaped(std::string& line, unsigned char c)
{
    line += '=';
    line += kHex[c >> 4];
    line += kHex[c & 15];
}

// Escapes one line of source text; a blank at the end of a paragraph's last line is
// escaped too, as a reader would drop it.
std::string EscapeLine(std::string_view text, bool softBreak)
{
    std::string line;
    line.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool trailingBlank = c == ' ' && !softBreak && i + 1 == text.size();
        if (c < 32 || c == '=' || c >= 128 || trailingBlank)
            AppendEscaped(line, c);
        else
            line += static_cast<char>(c);
    }
    if (softBreak)
        line += '=';
    return line;
}

std::string ReadRest(std::istream& source)
{
    std::string text;
    std::size_t size = 0;
    do {
        text.resize(size + 65536);
        source.read(text.data() + size, 65536);
        if (source.bad())
            throw std::ios_base::failure("Error reading the source");
        size += static_cast<std::size_t>(source.gcount());
    } while (size == text.size());
    text.resize(size);
    return text;
}

} // namespace

TQuotedPrintable::TQuotedPrintable(std::istream& source, TextLines& target)
    : m_source(source)
    , m_target(target)
{
}

void TQuotedPrintable::Encode()
{
    m_canceled = false;
    const std::string text = ReadRest(m_source);
    std::size_t pos = 0;
    while (pos < text.size() && !m_canceled) {
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        std::size_t next = end;
        if (end + 1 >= text.size()) {
            // The source's last byte is text, even a line end.
            end = text.size();
            next = end;
        } else {
            next = end + (text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
        }
        if (end - pos > kMaxParagraph)
            throw EMIMEError("Paragraph is too large");
        SplitParagraph(std::string_view(text).substr(pos, end - pos), m_target);
        pos = next;
    }
}

void TQuotedPrintable::SplitParagraph(std::string_view paragraph, TextLines& target)
{
    std::size_t start = 0;
    while (paragraph.size() - start >= kMaxLine) {
        // Back from the character kMaxLine places on to the nearest blank after the start.
        std::size_t cut = start + kMaxLine;
        while (cut > start && (cut >= paragraph.size() || paragraph[cut] != ' '))
            --cut;
        if (cut == start)
            cut = start + kMaxLine;
        target.push_back(EscapeLine(paragraph.substr(start, cut - start), true));
        start = cut;
    }
    target.push_back(EscapeLine(paragraph.substr(start), false));
}

} // namespace bexa
