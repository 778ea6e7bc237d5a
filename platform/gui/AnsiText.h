#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace bexa {

// The one conversion between the suite's Windows-1252 texts and the widgets' QString.
// Characters outside the code page become '?'.
namespace AnsiText {

QString toQString(std::string_view ansi);
std::string fromQString(const QString& text);
// The letters of text that the code page cannot keep, each once, in the order met, a
// blank between them ("Ł ń"); empty when it can keep the whole text.
QString unstorableLetters(const QString& text);

} // namespace AnsiText
} // namespace bexa
