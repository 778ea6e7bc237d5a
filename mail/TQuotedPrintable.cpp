#include "mail/TQuotedPrintable.h"

#include "mail/MailUtil.h"
#include "mail/Mime.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ios>
#include <string>

namespace bexa {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Source bytes held at once; room for the longest paragraph, its line end and the byte after.
constexpr std::size_t kReadSize = 64 * 1024;

// Bytes written as "=" and two hexadecimal digits: controls (tab too), "=" and from 128 up.
constexpr std::array<bool, 256> kEscaped = [] {
    std::array<bool, 256> escaped{};
    for (std::size_t c = 0; c < escaped.size(); ++c)
        escaped[c] = c < 32 || c == '=' || c >= 128;
    return escaped;
}();

char* PutEscaped(char* out, unsigned char c)
{
    out[0] = '=';
    out[1] = kHex[c >> 4];
    out[2] = kHex[c & 15];
    return out + 3;
}

// Escapes one line of source text; a blank at the end of a paragraph's last line is
// escaped too, as a reader would drop it.
void AppendEscaped(std::string_view text, bool softBreak, TextLines& target)
{
    const bool blankEnds = !softBreak && text.ends_with(' ');
    if (blankEnds)
        text.remove_suffix(1);
    std::array<char, TQuotedPrintable::kMaxLine * 3 + 1> line;
    char* out = line.data();
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (kEscaped[byte])
            out = PutEscaped(out, byte);
        else
            *out++ = c;
    }
    if (blankEnds)
        out = PutEscaped(out, ' ');
    if (softBreak)
        *out++ = '=';
    target.push_back(std::string_view(line.data(), static_cast<std::size_t>(out - line.data())));
}

// The first position from `from` on that holds c, or the text's size. The hit is kept,
// so text with only one kind of line end is searched once for the other.
std::size_t NextOf(std::string_view text, char c, std::size_t from, std::size_t& hit)
{
    if (hit < from || hit == std::string_view::npos) {
        const void* found = std::memchr(text.data() + from, c, text.size() - from);
        hit = found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : text.size();
    }
    return hit;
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
    const std::uint64_t size = RemainingSize(m_source);
    // Most text needs little more room than the source.
    m_target.reserve(size / kMaxLine + 1, size + size / 16);
    std::string buffer(kReadSize, '\0');
    std::size_t pos = 0;
    std::size_t filled = 0;
    bool atEnd = false;
    std::size_t nextCr = std::string_view::npos;
    std::size_t nextLf = std::string_view::npos;
    while (!m_canceled && !(atEnd && pos == filled)) {
        const std::string_view text(buffer.data(), filled);
        std::size_t end = std::min(NextOf(text, '\r', pos, nextCr), NextOf(text, '\n', pos, nextLf));
        if (end - pos > kMaxParagraph)
            throw EMIMEError("Paragraph is too large");
        // A CR is told from CR LF only once the byte after it is known.
        if (end + 1 >= filled && !atEnd) {
            std::memmove(buffer.data(), buffer.data() + pos, filled - pos);
            filled -= pos;
            pos = 0;
            m_source.read(buffer.data() + filled, static_cast<std::streamsize>(buffer.size() - filled));
            if (m_source.bad())
                throw std::ios_base::failure("Error reading the source");
            const auto got = static_cast<std::size_t>(m_source.gcount());
            atEnd = got < buffer.size() - filled;
            filled += got;
            nextCr = nextLf = std::string_view::npos;
            continue;
        }
        std::size_t next = end;
        if (end < filled)
            next = end + (text[end] == '\r' && end + 1 < filled && text[end + 1] == '\n' ? 2 : 1);
        SplitParagraph(text.substr(pos, end - pos), m_target, end < filled);
        pos = next;
    }
}

void TQuotedPrintable::SplitParagraph(std::string_view paragraph, TextLines& target, bool lineEnd)
{
    std::size_t start = 0;
    while (paragraph.size() - start >= kMaxLine) {
        // Back from the character kMaxLine places on to the nearest blank after the start.
        std::size_t cut = start + kMaxLine;
        while (cut > start && (cut >= paragraph.size() || paragraph[cut] != ' '))
            --cut;
        if (cut == start)
            cut = start + kMaxLine;
        AppendEscaped(paragraph.substr(start, cut - start), true, target);
        start = cut;
    }
    AppendEscaped(paragraph.substr(start), !lineEnd, target);
}

} // namespace bexa
