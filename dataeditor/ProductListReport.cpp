/*
 * Lays a product file out as a paged table. BuildReport scans the file and prints a row per
 * record; before a row that does not fit it prints the page foot and calls NewPage, and the
 * OnNewPage signal brings the heading and table head. The foot is printed by m_pageNumber, whose
 * OnBeforePrint handler draws the rule and moves the bottom margin. Margins and font live in the
 * shared report object, so printPageFoot puts back what the foot changes and LayoutScope what the
 * whole layout changes.
 */
#include "dataeditor/ProductListReport.h"

#include "platform/core/Formatting.h"
#include "platform/gui/AnsiText.h"
#include "records/SettingsCatalogue.h"
#include "records/StringHelpers.h"
#include "report/TRWProgress.h"
#include "report/TRWSystem.h"
#include "report/TReportWorks.h"

#include <array>
#include <span>

namespace bexa {

namespace {

struct Column {
    float width; // inches
    TJustify justify;
};

// The widths add up to 7 inches, which with the two side margins of 0.75 makes 8.5.
constexpr std::array<Column, 6> Columns{{{1, jLeft}, {1, jLeft}, {2, jLeft}, {1, jRight}, {1, jRight}, {1, jRight}}};

constexpr float SideMargin = 0.75f;
// The page number stands just below a rule this far above the paper's bottom edge.
constexpr float FootMargin = 1.0f;
constexpr float FootGap = 0.1f;

QString percent(double tax)
{
    // The stored tax is taken as a percentage already: 7.5 gives 7.50%.
    return QString::fromStdString(Format::floatToStrF(tax, FloatFormat::Fixed, 4, 2)) + QLatin1Char('%');
}

// The margins and font a layout found, put back when it ends.
class LayoutScope {
public:
    explicit LayoutScope(TReportWorks& report)
        : m_report(report)
        , m_font(report.ReportFont())
        , m_margins{report.TopMargin(), report.BottomMargin(), report.LeftMargin(), report.RightMargin()}
    {
    }
    ~LayoutScope()
    {
        m_report.SetTopMargin(m_margins[0]);
        m_report.SetBottomMargin(m_margins[1]);
        m_report.SetLeftMargin(m_margins[2]);
        m_report.SetRightMargin(m_margins[3]);
        m_report.SetReportFont(m_font);
    }
    LayoutScope(const LayoutScope&) = delete;
    LayoutScope& operator=(const LayoutScope&) = delete;

private:
    TReportWorks& m_report;
    FontSpec m_font;
    std::array<float, 4> m_margins;
};

} // namespace

ProductListReport::Titles ProductListReport::TitlesOf(const SettingsCatalogue& settings,
                                                      const std::filesystem::path& productFile)
{
    const QString company = AnsiText::toQString(Trim(settings.headerText(HeaderLine::Company)));
    const QString name = company.isEmpty() ? QString::fromStdString(productFile.filename().string()).toLower()
                                           : company;
    return {name + QStringLiteral(" Inventory List"),
            QString::fromStdString(productFile.string()).toLower(),
            AnsiText::toQString(settings.taxName(1)), AnsiText::toQString(settings.taxName(2))};
}

QStringList ProductListReport::RowOf(const ProductRecord& product)
{
    return {AnsiText::toQString(product.ProductID), AnsiText::toQString(product.ProductName),
            AnsiText::toQString(product.Description),
            AnsiText::toQString(Format::formatMoney(product.UnitCost)),
            percent(product.Tax1), percent(product.Tax2)};
}

ProductListReport::ProductListReport(TReportWorks& report, TRWProgress* progress)
    : m_report(report)
    , m_progress(progress)
    , m_pageNumber(new TRWSystem(this))
{
    m_pageNumber->SetReportWorks(&report);
    m_pageNumber->SetFont(FontSpec{QStringLiteral("Arial"), 7});
    m_pageNumber->SetJustify(jRight);
    m_pageNumber->SetTabPosition(7.75f);
    connect(m_pageNumber, &TRWSystem::OnBeforePrint, this, &ProductListReport::RWSystem1BeforePrint);
    connect(&m_report, &TReportWorks::OnNewPage, this, &ProductListReport::ReportWorks1NewPage);
}

ProductListReport::~ProductListReport() = default;

void ProductListReport::BuildReport(const ProductFile& products, const Titles& titles)
{
    // Has to come before the first change of margin or font, or it would save the changed values.
    const LayoutScope scope(m_report);
    m_titles = titles;
    m_report.BeginReport();
    m_report.SetBottomMargin(FootMargin);
    m_report.SetLeftMargin(SideMargin);
    m_report.SetRightMargin(SideMargin);
    // The first page gets its heading by this call, the others through OnNewPage.
    PrintPageHeader();
    if (m_progress) {
        m_progress->SetMax(static_cast<int>(products.count()));
        m_progress->Show();
    }
    int printed = 0;
    int rowsOnPage = 0;
    int pageRows = FirstPageRows;
    products.scan([&](std::size_t, std::span<const std::byte> bytes) {
        const QStringList row = RowOf(ProductRecord::decode(bytes));
        // The page is changed before the row that would overflow it: 45 products in low rows come
        // out as 19, 20 and 6. The test on rowsOnPage lets a row taller than the page print as the
        // first one there; without it such a row would leave behind a page with nothing but
        // headings.
        if (rowsOnPage == pageRows || (rowsOnPage > 0 && m_report.RowBottom(row) > footLine())) {
            // The foot goes first, as after NewPage it would land on the next page.
            printPageFoot();
            m_report.NewPage();
            rowsOnPage = 0;
            pageRows = FurtherPageRows;
        }
        for (qsizetype c = 0; c < row.size(); ++c)
            m_report.PrintCell(static_cast<int>(c) + 1, row[c]);
        ++printed;
        ++rowsOnPage;
        // StepIt can end the list early; the row is still finished before the scan stops, so the
        // count printed below matches the rows laid out.
        const bool going = !m_progress || m_progress->StepIt();
        m_report.FinishRow();
        return going && m_report.Running;
    });
    if (!countFits()) {
        printPageFoot();
        m_report.NewPage();
    }
    for (int i = 0; i < 3; ++i)
        m_report.NewLine();
    m_report.PrintText(QStringLiteral("Product Count: ") + QString::number(printed));
    if (m_progress)
        m_progress->Hide();
    m_report.EndRow();
    // No NewPage follows the last page, so its foot is printed here.
    printPageFoot();
    m_report.EndReport();
}

void ProductListReport::ReportWorks1NewPage()
{
    PrintPageHeader();
}

void ProductListReport::PrintPageHeader()
{
    m_report.GotoTop();
    m_report.SetFontSize(16);
    m_report.BoldOn();
    m_report.PrintText(m_titles.heading);
    m_report.SetFontSize(10);
    for (int i = 0; i < 4; ++i)
        m_report.NewLine();
    m_report.PrintText(m_titles.filePath);
    m_report.NewLine();
    m_report.NewLine();

    m_report.CreateTable(static_cast<int>(Columns.size()));
    m_report.HeaderRule = 1;
    const std::array<QString, 6> titles{QStringLiteral("Part No."), QStringLiteral("Product"),
                                        QStringLiteral("Description"), QStringLiteral("Unit Price"),
                                        m_titles.tax1Name, m_titles.tax2Name};
    for (std::size_t c = 0; c < Columns.size(); ++c) {
        const int column = static_cast<int>(c) + 1;
        m_report.SetColumnWidth(column, Columns[c].width);
        m_report.SetColumnTitle(column, titles[c]);
        m_report.SetColumnJustify(column, Columns[c].justify);
    }
    m_report.BoldOn();
    m_report.SetFontSize(10);
    m_report.BeginTable();
    // Clears the bold set for the column titles, so the rows come out plain.
    m_report.SetFontStyle(0);
}

// Answers m_pageNumber's Print. The rule is drawn with a bottom margin of 1.0 inch, then the
// margin drops to 0.9 and the cursor goes there, which puts the number just under the rule. The
// changed margin is left for printPageFoot to put back.
void ProductListReport::RWSystem1BeforePrint()
{
    m_report.SetBottomMargin(FootMargin);
    m_report.GotoBottom();
    m_report.HorzLine();
    m_report.SetBottomMargin(m_report.BottomMargin() - FootGap);
    m_report.GotoBottom();
}

// The page number leaves the report's font and bottom margin as it found them, so the
// next page's heading prints as the first one did and its rows stop at the same rule.
void ProductListReport::printPageFoot()
{
    const FontSpec font = m_report.ReportFont();
    const float bottom = m_report.BottomMargin();
    m_pageNumber->Print();
    m_report.SetBottomMargin(bottom);
    m_report.SetReportFont(font);
}

// Follows the report's current bottom margin, so it gives the rule's place only while that margin
// is FootMargin.
int ProductListReport::footLine() const
{
    return m_report.MarginBox().bottom();
}

bool ProductListReport::countFits() const
{
    const int line = m_report.ReportCanvas->textHeight();
    // Three line feeds and then the count itself: if a line is 20 high and AddPercent makes it 22,
    // 3 * 22 + 20 = 86 must be left above the foot.
    return m_report.Cursor().y() + 3 * TReportWorks::AddPercent(line, 10) + line <= footLine();
}

} // namespace bexa
