#include "platform/gui/AnsiText.h"

#include "platform/core/Cp1252.h"

namespace bexa::AnsiText {

QString toQString(std::string_view ansi)
{
    const std::u16string utf16 = Cp1252::toUtf16(ansi);
    return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

std::string fromQString(const QString& text)
{
    return Cp1252::fromUtf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                            static_cast<std::size_t>(text.size())));
}

} // namespace bexa::AnsiText
