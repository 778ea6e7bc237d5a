#pragma once

#include <QStringList>
#include <QStringView>

#include <functional>

namespace bexa {

// Breaks a text into lines as a multi-line edit control with word wrap does: a line
// ends at the last blank that still fits (the blanks go with the break), a word wider
// than the width is split where it stops fitting, and each line break starts a line.
class WordWrapper {
public:
    using Measure = std::function<int(QStringView)>;

    static QStringList wrap(QStringView text, int width, const Measure& measure);

private:
    static void wrapLine(QStringView line, int width, const Measure& measure, QStringList& lines);
    static qsizetype fittingPrefix(QStringView word, int width, const Measure& measure);
};

} // namespace bexa
