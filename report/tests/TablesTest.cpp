/*
 * Checks the tables and tab stops of TReportWorks by the lines and texts recorded on a canvas. A
 * test creates columns, opens the table with BeginTable, prints cells and closes the row; the
 * row's height follows its wrapped text, and the cursor then stands ready for the next row. On
 * letter paper at 96 pixels an inch with margins of 96, the printable width runs from 96 to 720,
 * which is 624 pixels.
 */
#include "RecordingReport.h"

#include <gtest/gtest.h>

namespace bexa::test {
namespace {

// A printer at 96 pixels per inch, laid out alike in the preview; Arial 10 measures 6
// pixels a character, 19 a line, and "M" is 6 wide, so the cell margins are 3.
class TablesTest : public RecordingReport {
protected:
    TablesTest() : RecordingReport(letterAt(96)) {}
    void SetUp() override { report.BeginReport(); }
    // Some tests end or abort the report themselves, so it is ended here only while it runs.
    void TearDown() override
    {
        if (report.Running)
            report.EndReport();
    }
    std::vector<DrawCall> lines() { return previewCanvas().callsOf(DrawCall::Line); }
    std::vector<DrawCall> horizontalRules()
    {
        std::vector<DrawCall> result;
        for (const DrawCall& c : lines())
            if (c.from.y() == c.to.y())
                result.push_back(c);
        return result;
    }
};

TEST_F(TablesTest, EqualColumnsAndWidthChanges)
{
    // The 624 printable pixels split into three columns of 208, starting at 96, 304 and 512.
    report.CreateTable(3);
    const auto& columns = report.Columns();
    ASSERT_EQ(columns.size(), 3u);
    const int lefts[] = {96, 304, 512};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(columns[i].Number, i + 1);
        EXPECT_EQ(columns[i].Left, lefts[i]);
        EXPECT_EQ(columns[i].Width, 208);
        EXPECT_EQ(columns[i].Justify, jLeft);
        EXPECT_EQ(columns[i].Title, QStringLiteral("Column %1").arg(i + 1));
    }
    // Narrowing column 1 to 96 pixels pulls the later ones left by 112 and leaves their widths
    // alone: 96 + 208 + 208 = 512.
    report.SetColumnWidth(1, 1.0f);
    EXPECT_EQ(columns[0].Width, 96);
    EXPECT_EQ(columns[1].Left, 192);
    EXPECT_EQ(columns[2].Left, 400);
    EXPECT_EQ(report.TableWidth(), 512);
    // Column numbers run from 1 to 3, so neither 4 nor 0 may change the width.
    report.SetColumnWidth(4, 2.0f);
    report.SetColumnTitle(0, QStringLiteral("x"));
    EXPECT_EQ(report.TableWidth(), 512);
}

TEST_F(TablesTest, ZeroColumnsMakeOne)
{
    report.CreateTable(0);
    ASSERT_EQ(report.Columns().size(), 1u);
    EXPECT_EQ(report.Columns()[0].Width, 624);
}

TEST_F(TablesTest, WrappedCellGrowsTheRow)
{
    report.TableHeader = false;
    report.CreateTable(3);
    report.BeginTable();
    // Inner width 205 pixels: 34 characters of 6 pixels a line.
    const QString text = QStringLiteral("alpha bravo charlie delta echo foxtrot golf hotel india juliet "
                                        "kilo lima mike november oscar papa quebec romeo sierra");
    const int lineBefore = report.LineNum();
    report.PrintCell(1, text);
    report.FinishRow();
    const auto texts = previewCanvas().callsOf(DrawCall::Text);
    ASSERT_GE(texts.size(), 3u);
    for (const DrawCall& t : texts) {
        EXPECT_LE(t.to.x(), 96 + 208);
        EXPECT_EQ(t.from.x(), 96 + 3);
    }
    EXPECT_EQ(texts[0].from.y(), 96 + 3);
    EXPECT_EQ(texts[1].from.y(), 96 + 3 + 21);
    // The line count moves on by the extra lines only; a cell of one line would leave it as it
    // was.
    EXPECT_EQ(report.LineNum(), lineBefore + static_cast<int>(texts.size()) - 1);
    // The row closes 3 pixels under its last line, and the cursor stands another 3 lower, where
    // the next row's text begins. If the text took four lines, the last would start at 99 + 3 x 21
    // = 162, with the rule at 184 and the cursor at 187.
    const int lastTop = texts.back().from.y();
    const auto rules = horizontalRules();
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].from.y(), 96);
    EXPECT_EQ(rules[1].from.y(), lastTop + 19 + 3);
    EXPECT_EQ(report.Cursor().y(), lastTop + 19 + 3 + 3);
}

TEST_F(TablesTest, ACellMeasuredForItsRowPrintsAsItsColumnAndFontStandWhenPrinted)
{
    report.TableHeader = false;
    report.CreateTable(3);
    report.BeginTable();
    // Two lines in the column's 30 characters a line on the 600 dpi printer.
    const QString text = QStringLiteral("alpha bravo charlie delta echo foxtrot golf hotel");
    // Measuring draws nothing, but the rule that FinishRow draws later must land on this y.
    const int measured = report.RowBottom({text});
    report.PrintCell(1, text);
    EXPECT_EQ(previewCanvas().callsOf(DrawCall::Text).size(), 2u);
    report.FinishRow();
    EXPECT_EQ(horizontalRules().back().from.y(), measured);

    // Measured in the first column's width and Arial 10, printed after either changed: the
    // lines are those the cell prints without a measure before it.
    const auto printedLines = [&](bool measureFirst, float columnWidth, int fontSize) {
        // Width and font go back to 208 pixels and size 10 first, so each run measures under the
        // same conditions before the change.
        report.SetColumnWidth(1, 208.0f / 96);
        report.SetReportFont(FontSpec{QStringLiteral("Arial"), 10, Qt::black, 0});
        if (measureFirst)
            report.RowBottom({text});
        report.SetColumnWidth(1, columnWidth);
        report.SetReportFont(FontSpec{QStringLiteral("Arial"), fontSize, Qt::black, 0});
        previewCanvas().clear();
        report.PrintCell(1, text);
        report.FinishRow();
        return previewCanvas().callsOf(DrawCall::Text).size();
    };
    const struct {
        float columnWidth;
        int fontSize;
    } cases[] = {{6.0f, 10}, {208.0f / 96, 20}};
    for (const auto& c : cases) {
        const std::size_t unmeasured = printedLines(false, c.columnWidth, c.fontSize);
        // The changed cell must not take two lines, as it did when measured, or a stale layout
        // would go unnoticed. At 6 inches the 49 characters need 294 of 576 pixels and fit on one
        // line.
        EXPECT_NE(unmeasured, 2u);
        EXPECT_EQ(printedLines(true, c.columnWidth, c.fontSize), unmeasured) << c.columnWidth << " " << c.fontSize;
    }
}

TEST_F(TablesTest, RightAndCentredCells)
{
    report.TableHeader = false;
    report.CreateTable(3);
    report.SetColumnJustify(2, jRight);
    report.SetColumnJustify(3, jCenter);
    report.BeginTable();
    report.PrintCell(2, QStringLiteral("1.00"));
    report.PrintCell(3, QStringLiteral("ab"));
    const auto texts = previewCanvas().callsOf(DrawCall::Text);
    ASSERT_EQ(texts.size(), 2u);
    // "1.00" is 24 pixels wide and ends 3 short of the column's right edge at 512, so it starts at
    // 485. Centring leaves the margins out: "ab" is 12 wide and starts 98 into its column, at 610.
    EXPECT_EQ(texts[0].from.x(), 304 + 208 - 24 - 3);
    EXPECT_EQ(texts[1].from.x(), 512 + (208 - 12) / 2);
    EXPECT_EQ(report.Cursor(), texts[1].from);
}

TEST_F(TablesTest, CellMarginsAreThePrintedOnesWhateverTheZoom)
{
    // The report begun in SetUp still uses the old recorders, so it is ended before they are
    // replaced.
    report.EndReport();
    usePrinter(letterAt(600));
    report.TableHeader = false;
    // Arial 10 at 600 dpi is 83 pixels high and 41 wide a character here; the preview draws
    // that page scaled.
    const struct {
        TDestination destination;
        int zoom;
    } cases[] = {{dPrinter, 100}, {dPrinter, 150}, {dPreview, 200}, {dPreview, 70}};
    for (const auto& c : cases) {
        RecordingCanvas& canvas = c.destination == dPreview ? previewCanvas() : jobCanvas();
        canvas.clear();
        report.SetDestination(c.destination);
        report.SetZoomPercent(c.zoom);
        report.BeginReport();
        report.CreateTable(2);
        report.BeginTable();
        report.PrintCell(1, QStringLiteral("x"));
        const QPoint corner = report.MarginBox().topLeft();
        report.EndReport();
        const auto texts = canvas.callsOf(DrawCall::Text);
        ASSERT_EQ(texts.size(), 1u);
        // Half of a 41-pixel character, rounded down, is 20. The margin counts in printer pixels,
        // so neither destination nor zoom may change it.
        EXPECT_EQ(texts[0].from, corner + QPoint(20, 20)) << c.destination << " " << c.zoom;
    }
}

TEST_F(TablesTest, CellWrapOffPrintsOnlyTheFirstLine)
{
    report.TableHeader = false;
    report.CellWrap = false;
    report.CreateTable(6);
    report.BeginTable();
    // Six columns are 104 pixels wide, while the 33 characters need 198, so the text would wrap if
    // it were allowed to.
    report.PrintCell(1, QStringLiteral("one two three four five six seven"));
    EXPECT_EQ(previewCanvas().callsOf(DrawCall::Text).size(), 1u);
    EXPECT_EQ(report.LineNum(), 1);
}

TEST_F(TablesTest, EmptyCellLeavesTheRowOpen)
{
    report.TableHeader = false;
    report.CreateTable(2);
    report.BeginTable();
    const QPoint cursor = report.Cursor();
    const std::size_t before = previewCanvas().calls().size();
    report.PrintCell(1, QString());
    // With nothing printed in the row, closing it must neither draw a rule nor move down.
    report.EndRow();
    EXPECT_EQ(previewCanvas().calls().size(), before);
    EXPECT_EQ(report.Cursor(), cursor);
}

TEST_F(TablesTest, HeaderRuleKinds)
{
    // The title line ends at 96 + 3 + 19 = 118, so the rule under it lies at 121. Kind 1 adds a
    // second rule 3 lower, at 124; kind 2 draws one rule 2 pixels thick.
    const struct {
        int headerRule;
        std::vector<int> ruleYs;
        int width;
    } cases[] = {{0, {96, 96 + 3 + 19 + 3}, 1}, {1, {96, 121, 124}, 1}, {2, {96, 121}, 2}};
    for (const auto& c : cases) {
        previewCanvas().clear();
        report.HeaderRule = static_cast<std::uint8_t>(c.headerRule);
        // Without this the next table would not start at y 96, where the first rule is expected.
        report.GotoTop();
        report.CreateTable(2);
        report.BeginTable();
        const auto rules = horizontalRules();
        ASSERT_EQ(rules.size(), c.ruleYs.size()) << c.headerRule;
        for (std::size_t i = 0; i < rules.size(); ++i)
            EXPECT_EQ(rules[i].from.y(), c.ruleYs[i]) << c.headerRule;
        EXPECT_EQ(rules[1].pen.width, c.width);
        EXPECT_EQ(rules[1].from.x(), 97);
        if (c.headerRule == 1) {
            // Column rules run through the gap between the two rules.
            int gapRules = 0;
            for (const DrawCall& l : lines())
                gapRules += l.from.x() == l.to.x() && l.from.y() == 121 && l.to.y() == 124;
            // Two columns have three vertical rules: the left edge, the one between them and the
            // right edge.
            EXPECT_EQ(gapRules, 3);
        }
        // The thick pen and the bold titles belong to the header and must not reach the rows.
        EXPECT_EQ(previewCanvas().pen().width, 1);
        EXPECT_EQ(report.ReportFont().style, 0u);
        const auto titles = previewCanvas().callsOf(DrawCall::Text);
        ASSERT_EQ(titles.size(), 2u);
        EXPECT_EQ(titles[0].text, QStringLiteral("Column 1"));
        EXPECT_TRUE(titles[0].font.style & fsBold);
    }
}

TEST_F(TablesTest, HeaderRowClearsTheStyleSetBefore)
{
    report.SetFontStyle(fsItalic | fsUnderline);
    report.CreateTable(2);
    report.BeginTable();
    // The style is cleared after the header, not restored, so a style meant for the rows has to be
    // set after BeginTable.
    EXPECT_EQ(report.ReportFont().style, 0u);
}

TEST_F(TablesTest, FilteredPageRowsTakeTheirPrintedHeight)
{
    // Later rows and pages stand where they print, whichever page is shown.
    const auto rowEndOnPage = [&](int page) {
        report.EndReport();
        // Page 1 is the shown page, so a row laid on page 2 is computed but not drawn.
        report.SetCurrentPage(1);
        report.BeginReport();
        for (int p = 1; p < page; ++p)
            report.NewPage();
        report.TableHeader = false;
        report.CreateTable(3);
        report.BeginTable();
        report.PrintCell(1, QStringLiteral("a long text that would wrap over several lines in its column"));
        report.FinishRow();
        return report.Cursor().y();
    };
    const int shown = rowEndOnPage(1);
    // A row of one line would end at 124, so this text did wrap.
    EXPECT_GT(shown, 96 + 3 + 19 + 3 + 3);
    previewCanvas().clear();
    EXPECT_EQ(rowEndOnPage(2), shown);
    EXPECT_TRUE(previewCanvas().callsOf(DrawCall::Text).empty());
}

TEST_F(TablesTest, NothingIsDrawnAfterAbort)
{
    report.CreateTable(2);
    // The calls after the abort still arrive and must be ignored; TearDown then finds the report
    // no longer running.
    report.abortReport();
    previewCanvas().clear();
    report.BeginTable();
    report.PrintCell(1, QStringLiteral("x"));
    report.FinishRow();
    EXPECT_TRUE(previewCanvas().calls().empty());
}

TEST_F(TablesTest, TabStops)
{
    // SetTab returns an index from 0, whereas PrintTab counts from 1.
    EXPECT_EQ(report.SetTab(jLeft, 1.0f), 0);
    EXPECT_EQ(report.SetTab(jRight, 3.0f), 1);
    EXPECT_EQ(report.SetTab(jCenter, 8.0f), 2);
    report.PrintTab(1, QStringLiteral("ab"));
    report.PrintTab(2, QStringLiteral("ab"));
    report.PrintTab(3, QStringLiteral("ab"));
    const auto texts = previewCanvas().callsOf(DrawCall::Text);
    ASSERT_EQ(texts.size(), 3u);
    // The stops lie at 96 + 96 = 192, 96 + 288 = 384 and 96 + 768 = 864. The 12-pixel text starts
    // at the first, ends at the second and is centred on the third, though that lies past the
    // right margin.
    EXPECT_EQ(texts[0].from.x(), 192);
    EXPECT_EQ(texts[1].from.x(), 384 - 12);
    EXPECT_EQ(texts[2].from.x(), 864 - 6);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TablesTest, MissingTabStop)
{
    report.SetTab(jLeft, 1.0f);
    report.PrintTab(2, QStringLiteral("x"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Tab does not exist!")});
    EXPECT_TRUE(previewCanvas().callsOf(DrawCall::Text).empty());
    // With page 1 shown, the same mistake on page 2 adds no second message.
    report.SetCurrentPage(1);
    report.NewPage();
    report.PrintTab(2, QStringLiteral("x"));
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(TablesTest, BeginReportClearsTabStops)
{
    report.SetTab(jLeft, 1.0f);
    report.EndReport();
    report.BeginReport();
    // Index 0 shows that the list starts afresh; a stop kept from the earlier run would make it 1.
    EXPECT_EQ(report.SetTab(jLeft, 1.0f), 0);
}

} // namespace
} // namespace bexa::test
