/*
 * Tests the three sales charts, both in the data they hold and in what is drawn. fill sums chosen
 * invoices and passes the summary to the charts; one group of tests then reads series, labels and
 * titles, the other shows a view, waits for its layout and looks for texts and their boxes in the
 * graphics scene. Layout comes with the event loop, so drawn texts are waited for rather than read
 * at once.
 */
#include "viewer/SalesCharts.h"

#include "logs/LogModel.h"
#include "logs/tests/FixtureLogs.h"
#include "tests/Patience.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QTest>

#include <optional>

namespace bexa {
namespace {

class SalesChartsTest : public FixtureLogs {
protected:
    void SetUp() override
    {
        write("main");
        ASSERT_EQ(model.open("12-1998.bwl").outcome, LogModel::OpenOutcome::Opened);
    }
    // The summary is gone when this returns, so the tests see what the charts took over from it.
    // The settings are passed anew at each call.
    void fill(const std::vector<std::string>& numbers)
    {
        const SalesSummary summary(model.snapshot(), numbers, settings());
        charts.Fill(summary, "Month of December, 1998", model.firstDate(), model.lastDate());
    }
    // Reads the first bar set only and needs the series to have one.
    static QList<qreal> values(const QBarSeries* series)
    {
        QList<qreal> result;
        const QBarSet* set = series->barSets().front();
        for (int i = 0; i < set->count(); ++i)
            result << set->at(i);
        return result;
    }
    static QStringList labels(const QPieSeries* series)
    {
        QStringList result;
        // Label and value are joined, as in "$22.50=22.5", so that one comparison covers both.
        for (const QPieSlice* slice : series->slices())
            result << slice->label() + QLatin1Char('=') + QString::number(slice->value());
        return result;
    }
    static QStringList legend(QChartView* view, QPieSeries* series)
    {
        QStringList result;
        // The legend has its own labels, which can differ from those of the slices.
        for (const QLegendMarker* marker : view->chart()->legend()->markers(series))
            result << marker->label();
        return result;
    }

    // Shows the view at this size and waits until its chart has been laid out.
    static void showAt(QChartView* view, int width, int height)
    {
        view->resize(width, height);
        view->show();
        QApplication::processEvents();
        // Handling the resize and the show can queue more events, so the queue is run again.
        QTest::qWait(0);
        QApplication::processEvents();
    }
    // The texts drawn on the chart, with where they are drawn.
    static std::vector<std::pair<QString, QRectF>> drawnTexts(QChartView* view)
    {
        std::vector<std::pair<QString, QRectF>> texts;
        for (QGraphicsItem* item : view->scene()->items()) {
            // Items that are in the scene but hidden are not seen by the user and do not count.
            if (!item->isVisible())
                continue;
            // Texts can be either of two unrelated item classes, so both are tried. Boxes are
            // taken in scene coordinates, which makes those of different parents comparable.
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
                texts.emplace_back(text->toPlainText(), text->sceneBoundingRect());
            else if (auto* simple = dynamic_cast<QGraphicsSimpleTextItem*>(item))
                texts.emplace_back(simple->text(), simple->sceneBoundingRect());
        }
        return texts;
    }
    static std::optional<QRectF> drawnAt(QChartView* view, const QString& text)
    {
        for (const auto& [drawn, box] : drawnTexts(view)) {
            // The whole text has to match, so a title or name shortened to fit counts as not
            // drawn.
            if (drawn == text)
                return box;
        }
        return std::nullopt;
    }

    LogModel model;
    SalesCharts charts;
};

TEST_F(SalesChartsTest, BarValuesAreMoney)
{
    model.listAll(false);
    fill(model.numbers());
    showAt(charts.Chart1, 720, 480);
    // The tallest bar's text also tells that the layout is done, so the checks below can look
    // without waiting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawnAt(charts.Chart1, QStringLiteral("$157.50")).has_value(); }, test::patienceMs));
    for (const QString& value : {QStringLiteral("$50.00"), QStringLiteral("$13.50"), QStringLiteral("$40.00")})
        EXPECT_TRUE(drawnAt(charts.Chart1, value).has_value()) << value.toStdString();
    // The plain number must not appear beside or instead of the money text.
    EXPECT_FALSE(drawnAt(charts.Chart1, QStringLiteral("157.5")).has_value());
}

TEST_F(SalesChartsTest, TitlesAreReadWholeWhereThePagesPutThem)
{
    model.listAll(false);
    fill(model.numbers());
    // At the window's opening size every title is drawn whole.
    for (QChartView* view : {charts.Chart1, charts.Chart2, charts.Chart3}) {
        showAt(view, 720, 480);
        // Waits for the exact title, which fails if the text is cut at this width.
        ASSERT_TRUE(QTest::qWaitFor([&] { return drawnAt(view, view->chart()->title()).has_value(); }, test::patienceMs));
    }
    // By date centred, by product on the left, by customer on the right.
    const int width = 1600;
    for (QChartView* view : {charts.Chart1, charts.Chart2, charts.Chart3})
        showAt(view, width, 600);
    // A title not drawn yet is given a left edge of 1600, which fails the test for less than 40
    // and keeps the wait going.
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawnAt(charts.Chart2, charts.Chart2->chart()->title()).value_or(QRectF(width, 0, 1, 1)).left() < 40; }, test::patienceMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawnAt(charts.Chart3, charts.Chart3->chart()->title()).value_or(QRectF()).right() > width - 40; }, test::patienceMs));
    const QRectF byDate = drawnAt(charts.Chart1, charts.Chart1->chart()->title()).value_or(QRectF());
    // The centre may be up to 40 pixels from 800.
    EXPECT_NEAR(byDate.center().x(), width / 2.0, 40);
}

TEST_F(SalesChartsTest, SeriesAndTitlesHoldTheSummary)
{
    model.listAll(false);
    fill(model.numbers());
    ASSERT_EQ(charts.Series2()->count(), 1);
    // Bars keep the order of the log, so Nov 20 stands between two days of December.
    EXPECT_EQ(values(charts.Series2()), (QList<qreal>{157.5, 50, 13.5, 40}));
    EXPECT_EQ(charts.DayLabels(), (QStringList{"Dec 01, 1998", "Nov 20, 1998", "Dec 20, 1998", "Dec 28, 1998"}));
    // The product that sold nothing has no slice: four remain of five.
    EXPECT_EQ(labels(charts.Series1()), (QStringList{"$75.00=75", "$110.00=110", "$36.00=36", "$40.00=40"}));
    EXPECT_EQ(legend(charts.Chart2, charts.Series1()), (QStringList{"Widget", "Gadget", "Paint", "Hammer"}));
    EXPECT_EQ(labels(charts.PieSeries1()), (QStringList{"$135.00=135", "$22.50=22.5", "$50.00=50", "$13.50=13.5", "$40.00=40"}));
    // By customer the legend gives name and amount; by product, above, the name alone.
    EXPECT_EQ(legend(charts.Chart3, charts.PieSeries1()),
              (QStringList{"Ann Lee: $135.00", "Bob Roe: $22.50", "Cy Doe: $50.00", "Dee Fox: $13.50", "Gus Hill: $40.00"}));
    EXPECT_EQ(charts.Chart1->chart()->title(),
              "Invoice Totals $261.00 without shipping matching \"Month of December, 1998\" (Dec 01, 1998 to Dec 28, 1998)");
    EXPECT_EQ(charts.Chart2->chart()->title(),
              "Invoice Totals $261.00 without shipping matching \"Month of December, 1998\" (Listed by Product)");
    EXPECT_EQ(charts.Chart3->chart()->title(),
              "Invoice Totals $261.00 without shipping matching \"Month of December, 1998\" (Listed by Customer)");
}

// The axis days and the title's dates read as [Formats] Date gives every date.
TEST_F(SalesChartsTest, AxisDaysAndTitleDatesFollowTheDateSetting)
{
    model.listAll(false);
    struct Case {
        const char* format;
        QStringList days;
        QString range;
    };
    // The case without a format has to come first: it relies on the default, and no later case
    // puts the setting back.
    const Case cases[] = {
        {nullptr, {"Dec 01, 1998", "Nov 20, 1998", "Dec 20, 1998", "Dec 28, 1998"}, "(Dec 01, 1998 to Dec 28, 1998)"},
        {"mm/dd/yy", {"12/01/98", "11/20/98", "12/20/98", "12/28/98"}, "(12/01/98 to 12/28/98)"},
        {"dd.mm.yyyy", {"01.12.1998", "20.11.1998", "20.12.1998", "28.12.1998"}, "(01.12.1998 to 28.12.1998)"},
        {"mmmm d, yyyy",
         {"December 1, 1998", "November 20, 1998", "December 20, 1998", "December 28, 1998"},
         "(December 1, 1998 to December 28, 1998)"},
        {"dd mmm yyyy", {"01 Dec 1998", "20 Nov 1998", "20 Dec 1998", "28 Dec 1998"}, "(01 Dec 1998 to 28 Dec 1998)"},
    };
    for (const Case& c : cases) {
        if (c.format)
            settings().setDateFormat(c.format);
        // Filled again for each case, because the texts are made from the settings at that time.
        fill(model.numbers());
        EXPECT_EQ(charts.DayLabels(), c.days) << (c.format ? c.format : "unset");
        const QString title = charts.Chart1->chart()->title();
        EXPECT_TRUE(title.endsWith(c.range)) << title.toStdString();
    }
}

TEST_F(SalesChartsTest, ADayWithoutSalesIsAGapAndAnotherPassReplacesThePoints)
{
    // Leaves one bar and its slices behind, which the second fill has to replace and not add to.
    fill({"A-1001"});
    fill({"A-1002", "A-1007", "A-1008"});
    // The summary has bars 1 and 3 only; the chart puts a 0 in place 2 to keep the gap.
    EXPECT_EQ(values(charts.Series2()), (QList<qreal>{22.5, 0, 40}));
    EXPECT_EQ(charts.DayLabels().size(), 3);
    EXPECT_EQ(charts.DayLabels().front(), "Dec 01, 1998");
    EXPECT_EQ(charts.DayLabels().back(), "Dec 28, 1998");
    // The label of the gap may consist of blanks, so it is trimmed before the comparison.
    EXPECT_EQ(charts.DayLabels()[1].trimmed(), "");
    // A-1007 totals 0 and brings no slice.
    EXPECT_EQ(labels(charts.Series1()), (QStringList{"$22.50=22.5", "$40.00=40"}));
}

TEST_F(SalesChartsTest, RendersOffscreen)
{
    model.listAll(false);
    fill(model.numbers());
    for (QChartView* view : {charts.Chart1, charts.Chart2, charts.Chart3}) {
        view->resize(640, 480);
        view->show();
        QApplication::processEvents();
        const QImage image = view->grab().toImage();
        ASSERT_FALSE(image.isNull());
        // Something besides the background was drawn: the bars are red, the pies coloured.
        bool coloured = false;
        // Every fourth pixel in both directions is enough to hit a bar or a slice, and the search
        // ends at the first hit.
        for (int y = 0; y < image.height() && !coloured; y += 4) {
            for (int x = 0; x < image.width() && !coloured; x += 4) {
                const QColor pixel = image.pixelColor(x, y);
                // Saturation runs from 0 to 255 and is 0 for white, grey and black, so background,
                // axes and black text cannot pass.
                coloured = pixel.saturation() > 100;
            }
        }
        EXPECT_TRUE(coloured);
    }
}

TEST_F(SalesChartsTest, ManySlicesAndAYearOfDaysStayReadable)
{
    // 24 customers over a year: one invoice of one line each, on a day of its own.
    std::string log;
    std::string items;
    {
        // The inner block closes both files before the model opens the log.
        LogFile year = OpenLogFile("1998.bwl");
        ItemFile lines = OpenItemFile("1998.bwi");
        for (int i = 0; i < 330; ++i) {
            InvoiceRecord record;
            record.InvoiceNumber = "Y-" + std::to_string(i);
            record.InvoiceType = "INVOICE";
            // 330 days from January 1 end on November 26, which gives the eleven months expected
            // below.
            record.InvoiceDate = DateTime::encodeDate(1998, 1, 1) + i;
            record.SoldTo.Name = "Customer " + std::to_string(i % 24);
            year.append(record);
            InvoiceItemRecord line;
            line.InvoiceNumber = record.InvoiceNumber;
            line.ProductName = "Nail";
            line.Quantity = 1;
            // Customers 0 to 3 have 14 invoices of 100, so 1400 each. The other twenty have 13 or
            // 14 invoices of 1, together 274 of 5874, and none reaches even half a percent.
            line.UnitCost = i % 24 < 4 ? 100 : 1;
            lines.append(line);
        }
    }
    ASSERT_EQ(model.open("1998.bwl").outcome, LogModel::OpenOutcome::Opened);
    model.listAll(false);
    fill(model.numbers());
    // One bar a month.
    EXPECT_EQ(charts.DayLabels().size(), 11);
    EXPECT_EQ(charts.DayLabels().front(), "Jan 1998");
    // The four large customers keep their slices; the twenty small ones share "Other".
    const QStringList names = legend(charts.Chart3, charts.PieSeries1());
    // Stops the test on a wrong count and lists the names found.
    ASSERT_EQ(names.size(), 5) << names.join('|').toStdString();
    EXPECT_TRUE(names.back().startsWith(QStringLiteral("Other: "))) << names.back().toStdString();
    // A set keeps equal colours once, so five entries mean that no two slices look alike.
    QSet<QRgb> colours;
    for (QPieSlice* slice : charts.PieSeries1()->slices())
        colours.insert(slice->color().rgb());
    EXPECT_EQ(colours.size(), 5);

    // At 900x650 the legend's names and values are drawn whole, the months' values apart.
    showAt(charts.Chart3, 900, 650);
    for (const QString& name : names)
        EXPECT_TRUE(QTest::qWaitFor([&] { return drawnAt(charts.Chart3, name).has_value(); }, test::patienceMs))
            << name.toStdString();
    showAt(charts.Chart1, 900, 650);
    const auto moneyDrawn = [&] {
        // Amounts are recognised by their dollar sign, which the month names lack.
        std::vector<QRectF> boxes;
        for (const auto& [text, box] : drawnTexts(charts.Chart1)) {
            if (text.startsWith(QLatin1Char('$')))
                boxes.push_back(box);
        }
        return boxes;
    };
    // One amount for each month has to be drawn before their boxes are compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return moneyDrawn().size() == 11; }, test::patienceMs));
    const std::vector<QRectF> values = moneyDrawn();
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Starting after i compares each pair once and no box with itself.
        for (std::size_t j = i + 1; j < values.size(); ++j)
            EXPECT_FALSE(values[i].intersects(values[j]));
    }
}

// The values of the tallest bars stand between their bars and the title, at the
// window's opening size and larger, for days and for a year's months.
TEST_F(SalesChartsTest, BarValuesStayBelowTheTitle)
{
    struct Case {
        const char* what;
        // Days between one invoice and the next. With 31, twelve invoices from January 1 fall on
        // Feb 1, Mar 4 and so on to Dec 8, one in each month.
        int days;
        // One invoice and one bar for each cost, so its size is also the number of values to be
        // drawn.
        std::vector<double> costs;
        QSize size;
    };
    const Case cases[] = {
        {"a month's days", 1, {16274.37, 9120.5, 16697.72, 4100, 15990.01, 700}, {720, 480}},
        {"a year's months", 31, {157477.07, 90210.4, 149876.55, 12000, 8000, 151000.25, 99999.99, 5000, 120000, 3000, 157000, 1000},
         {720, 480}},
        {"a month, tall window", 1, {16274.37, 9120.5, 16697.72, 4100, 15990.01, 700}, {900, 1000}},
    };
    int file = 0;
    for (const Case& c : cases) {
        // Each case gets a log of its own, bars1 to bars3, so no invoices of an earlier case are
        // summed with it.
        const std::string name = "bars" + std::to_string(++file);
        {
            LogFile log = OpenLogFile(name + ".bwl");
            ItemFile lines = OpenItemFile(name + ".bwi");
            for (std::size_t i = 0; i < c.costs.size(); ++i) {
                InvoiceRecord record;
                record.InvoiceNumber = "T-" + std::to_string(i);
                record.InvoiceType = "INVOICE";
                // The index is made a double before it is multiplied, as dates are counted in days
                // and added as numbers.
                record.InvoiceDate = DateTime::encodeDate(1998, 1, 1) + static_cast<double>(i) * c.days;
                record.SoldTo.Name = "Customer";
                log.append(record);
                InvoiceItemRecord line;
                line.InvoiceNumber = record.InvoiceNumber;
                line.ProductName = "Crane";
                line.Quantity = 1;
                line.UnitCost = c.costs[i];
                lines.append(line);
            }
        }
        ASSERT_EQ(model.open(name + ".bwl").outcome, LogModel::OpenOutcome::Opened);
        model.listAll(false);
        fill(model.numbers());
        showAt(charts.Chart1, c.size.width(), c.size.height());
        QChart* chart = charts.Chart1->chart();
        // Reads the scene anew at each call, because boxes move while the chart is laid out.
        const auto values = [&] {
            std::vector<QRectF> boxes;
            for (const auto& [text, box] : drawnTexts(charts.Chart1)) {
                if (text.startsWith(QLatin1Char('$')))
                    boxes.push_back(box);
            }
            return boxes;
        };
        // Waits until every bar has its amount; a missing one would otherwise escape the position
        // checks.
        ASSERT_TRUE(QTest::qWaitFor([&] { return values().size() == c.costs.size(); }, test::patienceMs)) << c.what;
        ASSERT_TRUE(QTest::qWaitFor([&] { return drawnAt(charts.Chart1, chart->title()).has_value(); }, test::patienceMs));
        // Lets layout work that is still queued finish before positions are measured.
        QApplication::processEvents();
        const QRectF title = *drawnAt(charts.Chart1, chart->title());
        // The plot area is given in the chart's coordinates and the text boxes in the scene's, so
        // it is mapped first.
        const QRectF plot = chart->mapRectToScene(chart->plotArea());
        for (const QRectF& value : values()) {
            // y grows downwards: a top at or beyond the title's bottom means that the amount lies
            // below the title.
            EXPECT_GE(value.top(), title.bottom()) << c.what;
            // Half a pixel is allowed for rounding in the layout.
            EXPECT_GE(value.top(), plot.top() - 0.5) << c.what;
        }
    }
}

} // namespace
} // namespace bexa
