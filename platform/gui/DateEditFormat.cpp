/*
 * Rewrites the format in place, one character for one, changing only the enclosing quote marks and
 * the lower-case m outside them.
 */
#include "platform/gui/DateEditFormat.h"

#include "platform/gui/AnsiText.h"

namespace bexa {

QString DateEditFormat(std::string_view dateFormat)
{
    QString format = AnsiText::toQString(dateFormat);
    // Quoted text is Qt's in single quotes only.
    QChar quote;
    for (QChar& c : format) {
        if (!quote.isNull()) {
            if (c == quote) {
                quote = QChar();
                c = QLatin1Char('\'');
            }
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Remembers which mark must close the text: dd "m" mm becomes dd 'm' MM.
            quote = c;
            c = QLatin1Char('\'');
        } else if (c == QLatin1Char('m')) {
            c = QLatin1Char('M');
        }
    }
    return format;
}

} // namespace bexa
