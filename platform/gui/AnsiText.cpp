/*
 * Carries text between QString and code page bytes by way of UTF-16, leaving the choice of what
 * can be stored to Cp1252.
 */
#include "platform/gui/AnsiText.h"

#include "platform/core/Cp1252.h"

#include <QStringList>

namespace bexa::AnsiText {

QString toQString(std::string_view ansi)
{
    const std::u16string utf16 = Cp1252::toUtf16(ansi);
    return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

namespace {

// The view borrows the buffer of text, so text must stay alive and unchanged while it is used.
std::u16string_view utf16Of(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

} // namespace

std::string fromQString(const QString& text)
{
    return Cp1252::fromUtf16(utf16Of(text));
}

QString unstorableLetters(const QString& text)
{
    QStringList letters;
    // UTF-32 keeps a letter beyond the 16-bit range whole instead of splitting its surrogate pair.
    for (const char32_t letter : QString::fromStdString(Cp1252::unstorableLetters(utf16Of(text))).toStdU32String())
        letters << QString::fromUcs4(&letter, 1);
    return letters.join(QLatin1Char(' '));
}

} // namespace bexa::AnsiText
