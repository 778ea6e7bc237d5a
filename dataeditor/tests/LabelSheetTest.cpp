/*
 * Prints sheets of mailing labels into a recording report and compares the recorded text, line and
 * rectangle calls with places worked out from the label stock's measures. The fixture ties one
 * table of customers and two text items to one sheet; a test changes the sheet, the items or the
 * table, prints, and reads the calls back. Item geometry counts 96ths of an inch from the label's
 * corner, while recorded points are 600 dpi pixels from the paper's corner. Calls arrive label by
 * label, so several checks work out a text's label from its index.
 */
#include "dataeditor/LabelTable.h"
#include "dataeditor/TRWLabels.h"
#include "report/tests/RecordingReport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bexa {
namespace {

constexpr int Dpi = 600;

// Customers "Name 0", "Name 1", ... with one address line each.
LabelTable namedRows(int count, const std::string& name = "Name ")
{
    // The first field, the last name used for sorting, stays empty. The table keeps insertion
    // order, so row i prints as label i.
    LabelTable table;
    for (int i = 0; i < count; ++i)
        table.Insert({"", name + std::to_string(i), "Line of " + std::to_string(i)});
    return table;
}

int pixels(double inches)
{
    return static_cast<int>(std::lround(inches * Dpi));
}

class LabelSheetTest : public test::RecordingReport {
protected:
    LabelSheetTest()
    {
        sheet.SetReportWorks(&report);
        sheet.SetDataSource(&table);
        // The name starts 33/96 inch right of the label's left edge and 6/96 inch below its top;
        // the address line below it starts at 20/96.
        name.Geometry = QRect(33, 6, 185, 15);
        name.DataField = QStringLiteral("Cust Name");
        TRWDBLabelText& line = sheet.AddItem<TRWDBLabelText>();
        line.Geometry = QRect(33, 20, 185, 15);
        line.DataField = QStringLiteral("Address1");
        report.SetDestination(dFile);
    }

    // The texts the job printed, with the sheet (page) each went to.
    std::vector<DrawCall> printedTexts()
    {
        // Calls pile up on the canvas from job to job, so it is cleared first; a test may then
        // print several times and compare the runs.
        jobCanvas().clear();
        sheet.PrintLabels();
        return jobCanvas().callsOf(DrawCall::Text);
    }

    // The order of these members matters: name is made by sheet, so sheet must exist first, and
    // sheet is destroyed before the table it was given a pointer to.
    LabelTable table = namedRows(31);
    TRWLabels sheet;
    TRWDBLabelText& name = sheet.AddItem<TRWDBLabelText>();
};

TEST_F(LabelSheetTest, ANewSheetIsAvery5160)
{
    const TRWLabels fresh;
    EXPECT_EQ(fresh.LabelType(), Avery5160);
    EXPECT_EQ(fresh.Measure(), uInch);
    // In order: rows, columns, label width and height, top and left margin, then the space between
    // columns and the space between rows, in inches.
    EXPECT_EQ(fresh.Geometry(), (LabelGeometry{10, 3, 2.625f, 1.0f, 0.5f, 0.188f, 0.124f, 0.0f, false}));
    EXPECT_EQ(fresh.StartLabel, 1);
    EXPECT_FALSE(fresh.Gridlines);
}

TEST_F(LabelSheetTest, ThirtyOneLabelsFillOnePageAndStartTheNext)
{
    const std::vector<DrawCall> texts = printedTexts();
    EXPECT_EQ(report.PageTotal(), 2);
    // Two texts for each of 31 labels; 30 labels fill the first page.
    ASSERT_EQ(texts.size(), 62u);
    for (int k = 0; k < 31; ++k) {
        SCOPED_TRACE(k);
        // A label's two texts are recorded one after the other in the order the items were added,
        // so label k owns calls 2k and 2k + 1.
        const DrawCall& name = texts[static_cast<std::size_t>(2 * k)];
        const DrawCall& line = texts[static_cast<std::size_t>(2 * k + 1)];
        // Labels fill a row from left to right before the next row starts: k = 4 is column 1 of
        // row 1, and k = 30 is column 0 of row 0 on sheet 2.
        const int column = k % 3;
        const int row = (k % 30) / 3;
        EXPECT_EQ(name.text, QStringLiteral("Name %1").arg(k));
        EXPECT_EQ(line.text, QStringLiteral("Line of %1").arg(k));
        EXPECT_EQ(name.sheet, k / 30 + 1);
        // For k = 4 this is 0.188 + 2.749 + 0.34375 = 3.28075 inches, or pixel 1968. The tolerance
        // of one pixel allows for rounding at a different step.
        EXPECT_NEAR(name.from.x(), pixels(0.188 + column * (2.625 + 0.124) + 33.0 / 96), 1);
        EXPECT_NEAR(name.from.y(), pixels(0.5 + row * 1.0 + 6.0 / 96), 1);
        EXPECT_EQ(line.from.x(), name.from.x());
        EXPECT_NEAR(line.from.y(), pixels(0.5 + row * 1.0 + 20.0 / 96), 1);
    }
}

TEST_F(LabelSheetTest, StartLabelPassesOverUsedLabels)
{
    // StartLabel counts from 1, so label 5 has index 4: column 1 of row 1, one label pitch to the
    // right and one inch down from the first.
    sheet.StartLabel = 5;
    const std::vector<DrawCall> texts = printedTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_NEAR(texts[0].from.x(), pixels(0.188 + 1 * 2.749 + 33.0 / 96), 1);
    EXPECT_NEAR(texts[0].from.y(), pixels(0.5 + 1.0 + 6.0 / 96), 1);
    // 4 skipped and 31 printed need two pages.
    EXPECT_EQ(report.PageTotal(), 2);
}

TEST_F(LabelSheetTest, EveryUnitPrintsTheSamePlaces)
{
    // The run in inches is the yardstick. The unit only changes how measures are expressed, so the
    // same stock must land on the same pixels within rounding.
    const std::vector<DrawCall> inches = printedTexts();
    for (TUnits units : {uMM, uPoint}) {
        sheet.SetMeasure(units);
        const std::vector<DrawCall> other = printedTexts();
        ASSERT_EQ(other.size(), inches.size());
        for (std::size_t i = 0; i < inches.size(); ++i) {
            EXPECT_NEAR(other[i].from.x(), inches[i].from.x(), 1) << units << " " << i;
            EXPECT_NEAR(other[i].from.y(), inches[i].from.y(), 1) << units << " " << i;
        }
    }
}

TEST_F(LabelSheetTest, MillimetresAndPointsConvertTheStock)
{
    // An inch is 25.4 mm or 72 points: the width of 4 inches reads 101.6 and then 288, and the
    // spacing of 0.1 inch reads 7.2.
    sheet.SetLabelType(Avery5163);
    sheet.SetMeasure(uMM);
    EXPECT_FLOAT_EQ(sheet.LabelWidth(), 101.6f);
    EXPECT_FLOAT_EQ(sheet.LabelHeight(), 50.8f);
    EXPECT_FLOAT_EQ(sheet.TopMargin(), 12.7f);
    EXPECT_FLOAT_EQ(sheet.LeftMargin(), 5.08f);
    sheet.SetMeasure(uPoint);
    EXPECT_FLOAT_EQ(sheet.LabelWidth(), 288.0f);
    EXPECT_FLOAT_EQ(sheet.Spacing(), 7.2f);
}

TEST_F(LabelSheetTest, ACustomSheetIsScaledOnceWhenTheUnitChanges)
{
    // Chosen on a new sheet, Custom shows the label width and margins of the default stock, but
    // two columns and no space between labels.
    sheet.SetLabelType(Custom);
    EXPECT_EQ(sheet.Rows(), 10);
    EXPECT_EQ(sheet.Columns(), 2);
    EXPECT_FLOAT_EQ(sheet.LabelWidth(), 2.625f);
    EXPECT_FLOAT_EQ(sheet.TopMargin(), 0.5f);
    EXPECT_FLOAT_EQ(sheet.Spacing(), 0.0f);
    EXPECT_FLOAT_EQ(sheet.Gap(), 0.0f);

    // The custom measures are scaled at each change of unit: 2.625 inches become 66.675 mm, then
    // 189 points. Scaling again when Custom is chosen a second time would multiply the width by
    // 25.4 once more.
    sheet.SetMeasure(uMM);
    EXPECT_FLOAT_EQ(sheet.LabelWidth(), 66.675f);
    sheet.SetLabelType(Custom);
    EXPECT_FLOAT_EQ(sheet.LabelWidth(), 66.675f) << "choosing Custom again keeps the millimetres";
    sheet.SetMeasure(uPoint);
    EXPECT_FLOAT_EQ(sheet.LabelWidth(), 189.0f);
    EXPECT_FLOAT_EQ(sheet.LeftMargin(), 13.536f);
    sheet.SetMeasure(uInch);
    // Three conversions in single precision may leave a small error, so the way back to inches is
    // compared with a tolerance.
    EXPECT_NEAR(sheet.LabelWidth(), 2.625f, 1e-5);
    EXPECT_NEAR(sheet.LabelHeight(), 1.0f, 1e-5);
}

TEST_F(LabelSheetTest, RightAndCentredTextsKeepToTheirItem)
{
    TRWLabelText& right = sheet.AddItem<TRWLabelText>();
    right.Geometry = QRect(33, 34, 185, 15);
    right.Alignment = jRight;
    right.Caption = QStringLiteral("R");
    TRWLabelText& centre = sheet.AddItem<TRWLabelText>();
    centre.Geometry = QRect(33, 48, 185, 15);
    centre.Alignment = jCenter;
    centre.Caption = QStringLiteral("CC");
    // The sheet points at this table, so assigning new rows to it is enough. The fourth label
    // opens the second row, which brings the left edge back to column 0.
    table = namedRows(4);
    FixedTextMetrics metrics;
    std::vector<DrawCall> rights;
    std::vector<DrawCall> centres;
    for (const DrawCall& text : printedTexts()) {
        if (text.text == QStringLiteral("R"))
            rights.push_back(text);
        if (text.text == QStringLiteral("CC"))
            centres.push_back(text);
    }
    ASSERT_EQ(rights.size(), 4u);
    ASSERT_EQ(centres.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        const double left = 0.188 + (k % 3) * 2.749;
        const DrawCall& r = rights[static_cast<std::size_t>(k)];
        const DrawCall& c = centres[static_cast<std::size_t>(k)];
        // The canvas records where a text starts, so its width is added to find its end. The
        // item's right edge is at 33 + 185 = 218 and its middle at 33 + 92.5 = 125.5, in 96ths of
        // an inch.
        EXPECT_NEAR(r.from.x() + metrics.width(r.font, r.text), pixels(left + 218.0 / 96), 1) << k;
        EXPECT_NEAR(c.from.x() + metrics.width(c.font, c.text) / 2.0, pixels(left + (33 + 92.5) / 96), 1) << k;
    }
}

TEST_F(LabelSheetTest, TextsStayOnTheirOwnLabelOnANarrowShortStock)
{
    table = LabelTable();
    for (int i = 0; i < 8; ++i)
        table.Insert({"", "Bartholomew Fitzgerald-Worthington III " + std::to_string(i), "1234 Extraordinarily Long Street",
                      "Suite 5", "Springfield"});
    // This item ends 34 + 15 = 49 pixels below the label's top, one more than the 48 that half an
    // inch has at 96 to the inch, so it must not print on this stock.
    TRWDBLabelText& third = sheet.AddItem<TRWDBLabelText>();
    third.Geometry = QRect(33, 34, 185, 15);
    third.DataField = QStringLiteral("Address2");
    sheet.SetLabelType(Avery5267);
    const std::vector<DrawCall> texts = printedTexts();
    // Half an inch holds two of the lines; the third would reach the label below.
    ASSERT_EQ(texts.size(), 16u);
    FixedTextMetrics metrics;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const DrawCall& text = texts[i];
        const int k = static_cast<int>(i / 2);
        // Four columns of labels 1.75 inches wide and 0.291 apart; with two texts a label, text i
        // belongs to label i / 2.
        const double left = 0.312 + (k % 4) * (1.75 + 0.291);
        EXPECT_LE(text.from.x() + metrics.width(text.font, text.text), pixels(left + 1.75) + 1) << i;
        EXPECT_LE(text.from.y() + metrics.height(text.font), pixels(0.5 + (k / 4) * 0.5 + 0.5) + 1) << i;
        EXPECT_NE(text.text, QStringLiteral("Suite 5"));
    }
}

// The expected measures of a round stock in inches: size is the diameter, spacing lies between
// columns and gap between rows. They are written out here rather than asked of the sheet, so a
// wrong measure there makes the test fail.
struct RoundStock {
    TLabelType type;
    int columns;
    double size, top, left, spacing, gap;
};

class RoundStocks : public LabelSheetTest, public ::testing::WithParamInterface<RoundStock> {};

// Every corner of every text's box lies inside its label's circle, and every line of a
// label prints.
TEST_P(RoundStocks, TextsStayInsideTheCircle)
{
    const RoundStock& stock = GetParam();
    table = LabelTable();
    // Six labels fit on the first page of each stock listed below, so a label's place follows from
    // its index without a page number.
    for (int i = 0; i < 6; ++i)
        table.Insert({"", "Bartholomew Fitzgerald-Worthington " + std::to_string(i), "1234 Extraordinarily Long Street",
                      "Suite 500, Building C", "Springfield Heights", "Massachusetts 01103", "United States"});
    const char* const fields[] = {"Address2", "Address3", "Address4", "Address5"};
    for (int i = 0; i < 4; ++i) {
        TRWDBLabelText& line = sheet.AddItem<TRWDBLabelText>();
        // Continues the 14 pixel steps of the fixture's items at 6 and 20, which gives six lines a
        // label.
        line.Geometry = QRect(33, 34 + 14 * i, 185, 15);
        line.DataField = QString::fromLatin1(fields[i]);
    }
    sheet.SetLabelType(stock.type);
    const std::vector<DrawCall> texts = printedTexts();
    ASSERT_EQ(texts.size(), 6u * 6) << "one page of every stock";
    FixedTextMetrics metrics;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const DrawCall& text = texts[i];
        const int k = static_cast<int>(i / 6);
        // The centre lies one radius right of and below the corner of the square that encloses the
        // label.
        const double radius = stock.size / 2 * Dpi;
        const double centreX = (stock.left + (k % stock.columns) * (stock.size + stock.spacing)) * Dpi + radius;
        const double centreY = (stock.top + (k / stock.columns) * (stock.size + stock.gap)) * Dpi + radius;
        // A circle is convex: if the four corners of a text's box are inside it, the whole box is.
        const int x[] = {text.from.x(), text.from.x() + metrics.width(text.font, text.text)};
        const int y[] = {text.from.y(), text.from.y() + metrics.height(text.font)};
        for (int cx : x) {
            for (int cy : y)
                EXPECT_LE(std::hypot(cx - centreX, cy - centreY), radius + 1) << text.text.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Avery, RoundStocks,
                         ::testing::Values(RoundStock{Avery5293, 4, 1.638, 0.509, 0.432, 0.389, 0.038},
                                           RoundStock{Avery5294, 3, 2.5, 0.452, 0.254, 0.254, 0.036},
                                           RoundStock{Avery5295, 2, 3.333, 0.472, 0.629, 0.629, 0.025}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(LabelSheetTest, ItemsTellTheSheetAndUnboundTextsPrintNothing)
{
    TRWDBLabelText& unbound = sheet.AddItem<TRWDBLabelText>();
    unbound.Geometry = QRect(33, 48, 185, 15);
    int told = 0;
    const auto tell = [&](TRWLabels& sender) {
        EXPECT_EQ(&sender, &sheet);
        ++told;
    };
    name.OnBeforePrint = tell;
    name.OnAfterPrint = tell;
    unbound.OnBeforePrint = tell;
    table = namedRows(3);
    EXPECT_EQ(printedTexts().size(), 6u);
    // Three labels with one call before and one after the name make six; the handler of the item
    // without a field is not called.
    EXPECT_EQ(told, 6);
}

TEST_F(LabelSheetTest, ShapesPrintUnderTextsAndStayOnTheLabel)
{
    TRWLabelShape& frame = sheet.AddItem<TRWLabelShape>();
    // The frame is about 4.17 inches each way, larger than the label of 2.625 by 1, so it has to
    // be cut to the label's edges. It was added after the texts, yet has to be drawn first.
    frame.Geometry = QRect(0, 0, 400, 400);
    table = namedRows(1);
    jobCanvas().clear();
    sheet.PrintLabels();
    const auto& calls = jobCanvas().calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().kind, DrawCall::Rectangle);
    // QRect::right() and bottom() give the last pixel inside, so one is added to get the edge.
    EXPECT_EQ(calls.front().rect.right() + 1, pixels(0.188 + 2.625));
    EXPECT_EQ(calls.front().rect.bottom() + 1, pixels(0.5 + 1.0));
}

TEST_F(LabelSheetTest, OutlinesShowInThePreviewOnly)
{
    sheet.Gridlines = true;
    table = namedRows(2);
    printedTexts();
    EXPECT_TRUE(jobCanvas().callsOf(DrawCall::Line).empty());

    report.SetDestination(dPreview);
    previewCanvas().clear();
    sheet.PrintLabels();
    const auto lines = previewCanvas().callsOf(DrawCall::Line);
    // Four sides for each of the page's 30 labels, though only two have a customer.
    ASSERT_EQ(lines.size(), 30u * 4);
    for (const DrawCall& line : lines) {
        EXPECT_EQ(line.pen.color, QColor(192, 192, 192));
        EXPECT_EQ(line.pen.style, Qt::DotLine);
    }
    // On the printed page at 600 dpi, as the labels print.
    EXPECT_EQ(lines[0].from, QPoint(113, 300));
    EXPECT_EQ(lines[0].to, QPoint(113 + 1575, 300));
}

TEST_F(LabelSheetTest, TheReportIsAsItWasAfterwards)
{
    // Each margin gets a value of its own, so margins that were swapped or left changed by the
    // print would show.
    report.SetUnits(uMM);
    report.SetLineMeasure(lmLinesPerInch);
    report.SetLeftMargin(20);
    report.SetRightMargin(21);
    report.SetTopMargin(22);
    report.SetBottomMargin(23);
    printedTexts();
    EXPECT_EQ(report.Units(), uMM);
    EXPECT_EQ(report.LineMeasure(), lmLinesPerInch);
    EXPECT_EQ(report.LeftMargin(), 20.0f);
    EXPECT_EQ(report.RightMargin(), 21.0f);
    EXPECT_EQ(report.TopMargin(), 22.0f);
    EXPECT_EQ(report.BottomMargin(), 23.0f);
}

TEST_F(LabelSheetTest, WithoutSourceOrReportNothingHappens)
{
    TRWLabels lone;
    lone.SetReportWorks(&report);
    // With a report but no data source, printing draws nothing and leaves no job running.
    lone.PrintLabels();
    EXPECT_TRUE(jobCanvas().calls().empty());
    EXPECT_FALSE(report.Running);
}

} // namespace
} // namespace bexa
