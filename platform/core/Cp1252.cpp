/*
 * Converts text between Windows-1252 and UTF-8 or UTF-16, with a single code point as the common
 * step. toUnicode() and fromUnicode() hold the byte mapping; the decoders turn input into code
 * points and appendUtf8() writes them out. The check for unstorable letters runs the same decoders
 * and the same mapping, so it names what a conversion would lose. Nothing here throws on malformed
 * text: it ends up as '?'.
 */
#include "platform/core/Cp1252.h"

#include <array>

namespace bexa::Cp1252 {
namespace {

// Code points of bytes 0x80..0x9F; the undefined ones keep their C1 control value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The lead byte carries the length and the top bits, each following byte six more bits: 0x20AC
// becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[pos]; malformed input yields U+FFFD and one byte.
char32_t nextUtf8(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    int length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++pos;
        // 0xC0 and 0xC1 are left out because they could only start a two-byte form of a character
        // below 0x80.
        return lead;
    } else if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text is refused here, before the loop reads past the
    // view.
    if (pos + length > text.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        const auto cont = static_cast<unsigned char>(text[pos + i]);
        if ((cont & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded again
            // as a possible start of its own.
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cont & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. E0 80 80 decodes to
    // 0, below 0x800, and is refused as overlong. By now the whole sequence has been consumed, so
    // it yields one U+FFFD rather than three.
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    pos += length;
    if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0xFFFD;
    return cp;
}

// Decodes one UTF-16 character at text[pos]; a lone surrogate is itself.
char32_t nextUtf16(std::u16string_view text, std::size_t& pos)
{
    const char32_t unit = text[pos++];
    if (unit >= 0xD800 && unit <= 0xDBFF && pos < text.size() && text[pos] >= 0xDC00 && text[pos] <= 0xDFFF)
        return 0x10000 + ((unit - 0xD800) << 10) + (text[pos++] - 0xDC00);
    return unit;
}

// fromUnicode() answers '?' both for a real question mark and for a missing letter, so the
// question mark is tested first.
bool storable(char32_t codePoint)
{
    return codePoint == '?' || fromUnicode(codePoint) != '?';
}

template <class Text, class Next>
std::string lettersNotKept(Text text, Next next)
{
    std::string letters;
    std::u32string seen;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t codePoint = next(text, pos);
        // Repeats are looked up by code point, since searching the UTF-8 result would mean
        // comparing sequences of differing length.
        if (!storable(codePoint) && seen.find(codePoint) == std::u32string::npos) {
            seen += codePoint;
            appendUtf8(letters, codePoint);
        }
    }
    return letters;
}

} // namespace

std::string unstorableLetters(std::string_view utf8)
{
    return lettersNotKept(utf8, nextUtf8);
}

std::string unstorableLetters(std::u16string_view utf16)
{
    return lettersNotKept(utf16, nextUtf16);
}

char32_t toUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return byte;
}

char fromUnicode(char32_t codePoint)
{
    // 0x80 to 0x9F must not pass straight through, because those bytes stand for other characters:
    // U+20AC is found at index 0 and gives byte 0x80, while U+0080 is not in the table and gives
    // '?'.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == codePoint)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

std::string toUtf8(std::string_view ansi)
{
    std::string out;
    out.reserve(ansi.size() + ansi.size() / 4);
    for (const char c : ansi)
        appendUtf8(out, toUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string fromUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size())
        out += fromUnicode(nextUtf8(utf8, pos));
    return out;
}

std::u16string toUtf16(std::string_view ansi)
{
    std::u16string out;
    out.reserve(ansi.size());
    // No table entry exceeds 16 bits, so each byte gives exactly one unit and the cast loses
    // nothing.
    for (const char c : ansi)
        out += static_cast<char16_t>(toUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string fromUtf16(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size()
            && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            // A surrogate pair is one character outside the code page: one '?'.
            ++i;
            // Any value the code page lacks would do here; it only has to make fromUnicode()
            // return '?'.
            cp = 0x10000;
        }
        out += fromUnicode(cp);
    }
    return out;
}

} // namespace bexa::Cp1252
