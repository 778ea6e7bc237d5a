#include "viewer/SalesCharts.h"

#include "platform/core/Formatting.h"
#include "platform/gui/AnsiText.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include <algorithm>

namespace bexa {

namespace {

QChartView* chartView(const QString& title, QAbstractSeries* series, bool legend)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->addSeries(series);
    chart->legend()->setVisible(legend);
    auto* view = new QChartView(chart);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

QString valueText(double value)
{
    return AnsiText::toQString(Format::formatMoney(value));
}

// Colours apart from each other around the colour wheel, one a slice.
QColor sliceColour(int index, int count)
{
    return QColor::fromHsv(index * 360 / std::max(count, 1), 170, 235);
}

// More days than this and the bars stand for months, so a year's log stays readable.
constexpr int MaxDayBars = 62;

// The bars to draw: the days as they are, or, for a long listing, one bar a month labelled
// "mm/yy" from the days' "mm/dd/yy" labels. Empty labels stand for days without sales.
std::vector<std::pair<QString, qreal>> barsToDraw(const std::vector<SalesSummary::DayBar>& bars)
{
    std::vector<std::pair<QString, qreal>> drawn;
    const int days = bars.empty() ? 0 : bars.back().x;
    if (days <= MaxDayBars) {
        for (int x = 1; x <= days; ++x) {
            const auto bar = std::ranges::find(bars, x, &SalesSummary::DayBar::x);
            drawn.emplace_back(bar == bars.end() ? QString() : AnsiText::toQString(bar->label),
                               bar == bars.end() ? 0.0 : static_cast<qreal>(bar->total));
        }
        return drawn;
    }
    for (const SalesSummary::DayBar& bar : bars) {
        const QString label = AnsiText::toQString(bar.label);
        const QString month = label.left(3) + label.right(2);
        if (drawn.empty() || drawn.back().first != month)
            drawn.emplace_back(month, 0.0);
        drawn.back().second += static_cast<qreal>(bar.total);
    }
    return drawn;
}

// A category axis merges equal labels: a day met twice, or a gap, gets trailing blanks.
QString uniqueLabel(QString label, const QStringList& labels)
{
    while (labels.contains(label))
        label += QLatin1Char(' ');
    return label;
}

} // namespace

SalesCharts::SalesCharts(QObject* parent)
    : QObject(parent)
    , m_series2(new QBarSeries)
    , m_series1(new QPieSeries)
    , m_pieSeries1(new QPieSeries)
{
    Chart1 = chartView(QStringLiteral("Daily Sales"), m_series2, false);
    Chart2 = chartView(QStringLiteral("Sales of Products"), m_series1, true);
    Chart3 = chartView(QStringLiteral("Sales By Customer"), m_pieSeries1, true);
    m_views = {Chart1, Chart2, Chart3};
    Chart2->chart()->legend()->setAlignment(Qt::AlignRight);
    Chart3->chart()->legend()->setAlignment(Qt::AlignLeft);
    m_series2->setLabelsVisible(true);
    m_series2->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
}

SalesCharts::~SalesCharts()
{
    // Views no page took over are the charts' own.
    for (const QPointer<QChartView>& view : {m_views[0], m_views[1], m_views[2]}) {
        if (view && !view->parent())
            delete view.data();
    }
}

void SalesCharts::Fill(const SalesSummary& summary, const std::string& listTitle,
                       DateTimeValue firstDate, DateTimeValue lastDate)
{
    QChart* byDate = Chart1->chart();
    m_series2->clear();
    for (QAbstractAxis* axis : byDate->axes()) {
        byDate->removeAxis(axis);
        delete axis;
    }

    auto* set = new QBarSet(QStringLiteral("Sales"));
    set->setColor(Qt::red);
    set->setLabelColor(Qt::black);
    QStringList labels;
    qreal highest = 0;
    const std::vector<std::pair<QString, qreal>> drawn = barsToDraw(summary.bars());
    for (const auto& [label, value] : drawn) {
        highest = std::max(highest, value);
        set->append(value);
        labels << uniqueLabel(label.isEmpty() ? QStringLiteral(" ") : label, labels);
    }
    // Values over many bars would run into each other.
    m_series2->setLabelsVisible(drawn.size() <= 31);
    m_series2->setLabelsFormat(QStringLiteral("@value"));
    m_series2->append(set);
    auto* days_axis = new QBarCategoryAxis;
    days_axis->append(labels);
    days_axis->setLabelsAngle(-90);
    days_axis->setTruncateLabels(false);
    auto* amounts = new QValueAxis;
    // Room above the highest bar for its value.
    amounts->setRange(0, highest > 0 ? highest * 1.15 : 1);
    amounts->applyNiceNumbers();
    byDate->addAxis(days_axis, Qt::AlignBottom);
    byDate->addAxis(amounts, Qt::AlignLeft);
    m_series2->attachAxis(days_axis);
    m_series2->attachAxis(amounts);
    byDate->setTitle(AnsiText::toQString(summary.byDateTitle(listTitle, firstDate, lastDate)));

    fillPie(m_series1, summary.products(), false);
    Chart2->chart()->setTitle(AnsiText::toQString(summary.byProductTitle(listTitle)));
    fillPie(m_pieSeries1, summary.customers(), true);
    Chart3->chart()->setTitle(AnsiText::toQString(summary.byCustomerTitle(listTitle)));
}

void SalesCharts::fillPie(QPieSeries* series, const std::vector<SalesSummary::NamedTotal>& totals,
                          bool valuesInLegend)
{
    series->clear();
    const std::vector<SalesSummary::NamedTotal> shown = SalesSummary::slices(totals);
    const int count = static_cast<int>(shown.size());
    for (int i = 0; i < count; ++i) {
        QPieSlice* slice = series->append(valueText(shown[static_cast<std::size_t>(i)].total),
                                          shown[static_cast<std::size_t>(i)].total);
        slice->setColor(sliceColour(i, count));
        slice->setLabelVisible(true);
    }
    // Labels of thin slices would lie on one another; the legend gives their names.
    for (QPieSlice* slice : series->slices())
        slice->setLabelVisible(slice->percentage() >= 0.04);
    // The slices carry their values; the legend names them.
    const QList<QLegendMarker*> markers = series->chart()->legend()->markers(series);
    for (std::size_t i = 0; i < shown.size() && i < static_cast<std::size_t>(markers.size()); ++i) {
        const QString name = AnsiText::toQString(shown[i].name);
        markers[static_cast<qsizetype>(i)]->setLabel(
            valuesInLegend ? name + QStringLiteral(": ") + valueText(shown[i].total) : name);
    }
}

QStringList SalesCharts::DayLabels() const
{
    const auto axes = Chart1->chart()->axes(Qt::Horizontal);
    if (axes.isEmpty())
        return {};
    return static_cast<QBarCategoryAxis*>(axes.front())->categories();
}

} // namespace bexa
