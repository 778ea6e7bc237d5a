#include "viewer/SalesCharts.h"

#include "platform/core/DateText.h"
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
#include <cmath>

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
    // Bars carry whole cents; Qt prints a label in its general format with this many digits.
    m_series2->setLabelsPrecision(15);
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
                       DateTimeValue firstDate, DateTimeValue lastDate, const std::string& dateFormat)
{
    QChart* byDate = Chart1->chart();
    m_series2->clear();
    for (QAbstractAxis* axis : byDate->axes()) {
        byDate->removeAxis(axis);
        delete axis;
    }

    const int days = summary.bars().empty() ? 0 : summary.bars().back().x;
    auto* set = new QBarSet(QStringLiteral("Sales"));
    set->setColor(Qt::red);
    set->setLabelColor(Qt::black);
    QStringList labels;
    qreal highest = 0;
    for (int x = 1; x <= days; ++x) {
        const auto bar = std::ranges::find(summary.bars(), x, &SalesSummary::DayBar::x);
        const bool sold = bar != summary.bars().end();
        const qreal value = sold ? static_cast<qreal>(std::nearbyintl(bar->total * 100) / 100) : 0.0;
        highest = std::max(highest, value);
        set->append(value);
        labels << uniqueLabel(sold ? AnsiText::toQString(DateText(dateFormat, bar->date)) : QStringLiteral(" "), labels);
    }
    m_series2->append(set);
    auto* days_axis = new QBarCategoryAxis;
    days_axis->append(labels);
    days_axis->setLabelsAngle(-90);
    auto* amounts = new QValueAxis;
    // Room above the highest bar for its value.
    amounts->setRange(0, highest > 0 ? highest * 1.15 : 1);
    amounts->applyNiceNumbers();
    byDate->addAxis(days_axis, Qt::AlignBottom);
    byDate->addAxis(amounts, Qt::AlignLeft);
    m_series2->attachAxis(days_axis);
    m_series2->attachAxis(amounts);
    byDate->setTitle(AnsiText::toQString(summary.byDateTitle(listTitle, firstDate, lastDate, dateFormat)));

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
    for (const SalesSummary::NamedTotal& entry : shown)
        series->append(valueText(entry.total), entry.total)->setLabelVisible(true);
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
