#pragma once

#include "tests/Patience.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace bexa::test {

// Writes a Letter PDF with the given number of pages, each saying its number.
inline void writePdf(const QString& file, int pages)
{
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    QPainter painter(&writer);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        painter.drawText(100, 400, QStringLiteral("Page %1").arg(page));
    }
}

// The page count as pdfinfo reads it; -1 when pdfinfo cannot read the file.
inline int pdfPageCount(const QString& file)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {file});
    if (!pdfinfo.waitForFinished(bexa::test::patienceMs) || pdfinfo.exitCode() != 0)
        return -1;
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                                             QRegularExpression::MultilineOption)
                                              .match(QString::fromUtf8(pdfinfo.readAllStandardOutput()));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

} // namespace bexa::test
