/*
 * Breaks text into lines that fit a width, asking a caller-supplied function how wide each
 * candidate is. The text is first cut at its line breaks; each piece then gives off one line after
 * another, ending at a blank where one fits and inside a word otherwise. Lines are appended to a
 * single list in text order.
 */
#include "report/WordWrapper.h"

namespace bexa {

QStringList WordWrapper::wrap(QStringView text, int width, const Measure& measure)
{
    QStringList lines;
    qsizetype start = 0;
    // The <= lets an empty text through once, so it yields one empty line instead of none.
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        wrapLine(text.sliced(start, end - start), width, measure, lines);
        if (end >= text.size())
            break;
        start = end + ((text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1);
        // A text that ends with a line break has no further line.
        if (start == text.size())
            break;
    }
    return lines;
}

void WordWrapper::wrapLine(QStringView line, int width, const Measure& measure, QStringList& lines)
{
    if (line.isEmpty()) {
        lines << QString();
        return;
    }
    qsizetype pos = 0;
    while (pos < line.size()) {
        const QStringView rest = line.sliced(pos);
        if (measure(rest) <= width) {
            lines << rest.toString();
            return;
        }
        qsizetype lastBreak = -1;
        for (qsizetype i = pos + 1; i < line.size(); ++i) {
            // Only the first blank after a word is a break point: in "ab  cd" that is index 2,
            // never 3.
            if (line[i] != u' ' || line[i - 1] == u' ')
                continue;
            if (measure(line.sliced(pos, i - pos)) > width)
                break;
            lastBreak = i;
        }
        if (lastBreak > 0) {
            lines << line.sliced(pos, lastBreak - pos).toString();
            pos = lastBreak;
        } else {
            qsizetype wordEnd = pos;
            while (wordEnd < line.size() && !(line[wordEnd] == u' ' && wordEnd > pos && line[wordEnd - 1] != u' '))
                ++wordEnd;
            const qsizetype take = fittingPrefix(line.sliced(pos, wordEnd - pos), width, measure);
            lines << line.sliced(pos, take).toString();
            pos += take;
        }
        while (pos < line.size() && line[pos] == u' ')
            ++pos;
    }
}

qsizetype WordWrapper::fittingPrefix(QStringView word, int width, const Measure& measure)
{
    // At least one character, so every line makes progress however narrow the width.
    qsizetype low = 1;
    // The binary search relies on a longer prefix never measuring narrower. Rounding mid up makes
    // low = mid advance even when high is low + 1.
    qsizetype high = word.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (measure(word.first(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

} // namespace bexa
