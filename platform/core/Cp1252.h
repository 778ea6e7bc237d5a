#pragma once

#include <string>
#include <string_view>

namespace bexa {

// Windows-1252 ("ANSI") text, the encoding of every file the suite reads and writes.
// Characters outside the code page become '?'; the five undefined bytes (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, as Python's cp1252 does not.
namespace Cp1252 {

char32_t toUnicode(unsigned char byte);
// The byte for a code point, or '?' when the code page has none.
char fromUnicode(char32_t codePoint);

// The letters of a UTF-8 text that the code page has no byte for, each once, in the
// order met, as UTF-8; empty when the whole text can be kept. A byte that is no UTF-8
// counts as U+FFFD.
std::string unstorableLetters(std::string_view utf8);
std::string unstorableLetters(std::u16string_view utf16);

std::string toUtf8(std::string_view ansi);
std::string fromUtf8(std::string_view utf8);
std::u16string toUtf16(std::string_view ansi);
std::string fromUtf16(std::u16string_view utf16);

} // namespace Cp1252
} // namespace bexa
