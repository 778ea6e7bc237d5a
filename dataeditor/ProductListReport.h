#pragma once

#include "records/DataFile.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <filesystem>

namespace bexa {

class SettingsCatalogue;
class TReportWorks;
class TRWProgress;
class TRWSystem;

// The product list laid out on a report: every product of a product file as a table row
// (part number, name, description, unit price, the two taxes), the heading and table head
// on every page, the page number under a rule at each page's foot and the product count at
// the end. The first page holds 19 products and each further page 20; a row that would
// reach the page foot goes to the next page instead.
class ProductListReport : public QObject {
    Q_OBJECT

public:
    static constexpr int FirstPageRows = 19;
    static constexpr int FurtherPageRows = 20;

    // What heads every page.
    struct Titles {
        // The company name, or the product file's name without a company, then " Inventory List".
        QString heading;
        // The product file's path in lower case.
        QString filePath;
        QString tax1Name;
        QString tax2Name;
    };
    static Titles TitlesOf(const SettingsCatalogue& settings, const std::filesystem::path& productFile);

    // A row of the table: part number, name, description, unit price, Tax1, Tax2.
    static QStringList RowOf(const ProductRecord& product);

    // Lays out on report, whose OnNewPage it answers; progress, when given, follows the rows.
    explicit ProductListReport(TReportWorks& report, TRWProgress* progress = nullptr);
    ~ProductListReport() override;

    // Lays the whole list out to the report's destination. The report's margins and font
    // are the same afterwards, so every layout pages alike.
    void BuildReport(const ProductFile& products, const Titles& titles);

private:
    void ReportWorks1NewPage();
    void PrintPageHeader();
    void RWSystem1BeforePrint();
    void printPageFoot();
    // The y of the foot's rule: nothing of the list prints below it.
    int footLine() const;
    bool countFits() const;

    TReportWorks& m_report;
    TRWProgress* m_progress;
    TRWSystem* m_pageNumber;
    Titles m_titles;
};

} // namespace bexa
