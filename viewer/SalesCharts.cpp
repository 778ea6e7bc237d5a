#include "viewer/SalesCharts.h"

#include "platform/core/Formatting.h"
#include "platform/gui/AnsiText.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsLayout>
#include <QGraphicsTextItem>
#include <QTextDocument>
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

// Colours apart from each other around the colour wheel, one a slice.
QColor sliceColour(int index, int count)
{
    return QColor::fromHsv(index * 360 / std::max(count, 1), 170, 235);
}

// More days than this and the bars stand for months, so a year's log stays readable.
constexpr int MaxDayBars = 62;

// The bars to draw: the days as they are, or, for a long listing, one bar a month. Empty
// labels stand for days without sales.
std::vector<std::pair<QString, qreal>> barsToDraw(const SalesSummary& summary)
{
    const std::vector<SalesSummary::DayBar>& bars = summary.bars();
    const int days = bars.empty() ? 0 : bars.back().x;
    const std::vector<SalesSummary::DayBar> shown = days <= MaxDayBars ? bars : summary.monthBars();
    const int count = shown.empty() ? 0 : shown.back().x;
    std::vector<std::pair<QString, qreal>> drawn;
    for (int x = 1; x <= count; ++x) {
        const auto bar = std::ranges::find(shown, x, &SalesSummary::DayBar::x);
        drawn.emplace_back(bar == shown.end() ? QString() : AnsiText::toQString(bar->label),
                           bar == shown.end() ? 0.0 : static_cast<qreal>(bar->total));
    }
    return drawn;
}

// The smallest size a title is shrunk to so that it is read whole.
constexpr qreal SmallestTitlePointSize = 6;

// The chart's title as drawn, among its items.
QGraphicsTextItem* titleItem(QChart* chart)
{
    for (QGraphicsItem* item : chart->childItems()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (text && !chart->title().isEmpty() && text->toPlainText() == chart->title())
            return text;
    }
    return nullptr;
}

// The margin the chart's title keeps around its text.
qreal titleTextMargin(QChart* chart)
{
    for (QGraphicsItem* item : chart->childItems()) {
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
            return text->document()->documentMargin();
    }
    return 0;
}

// Between a bar and its value.
constexpr qreal BarLabelGap = 2;

// The bar chart's value axis.
QValueAxis* valueAxis(QChart* chart)
{
    const QList<QAbstractAxis*> axes = chart->axes(Qt::Vertical);
    return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.front());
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
    m_titlePointSize = Chart1->chart()->titleFont().pointSizeF();
    for (QChartView* view : {Chart1, Chart2, Chart3})
        view->chart()->installEventFilter(this);
    connect(Chart1->chart(), &QChart::plotAreaChanged, this, &SalesCharts::placeBarLabels);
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
    const std::vector<std::pair<QString, qreal>> drawn = barsToDraw(summary);
    for (const auto& [label, value] : drawn) {
        highest = std::max(highest, value);
        // In whole cents, so the label Qt prints holds no binary remainder.
        set->append(std::nearbyint(value * 100) / 100);
        labels << uniqueLabel(label.isEmpty() ? QStringLiteral(" ") : label, labels);
    }
    m_series2->append(set);
    for (QGraphicsSimpleTextItem* label : m_barLabels)
        delete label;
    m_barLabels.clear();
    // Values over many bars would run into each other.
    if (drawn.size() <= 31) {
        for (const auto& [label, value] : drawn) {
            auto* text = new QGraphicsSimpleTextItem(value > 0 ? valueText(value) : QString(), byDate);
            text->setZValue(byDate->zValue() + 10);
            m_barLabels.push_back(text);
        }
    }
    auto* days_axis = new QBarCategoryAxis;
    days_axis->append(labels);
    days_axis->setLabelsAngle(-90);
    days_axis->setTruncateLabels(false);
    auto* amounts = new QValueAxis;
    // placeBarLabels makes room above the bars for their values once the plot has a size.
    amounts->setRange(0, highest > 0 ? highest : 1);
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
    placeBarLabels();
}

bool SalesCharts::eventFilter(QObject* watched, QEvent* event)
{
    // The chart lays out its title only after these; place it once that is done.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::GraphicsSceneResize) {
        QPointer<QChart> chart = qobject_cast<QChart*>(watched);
        QMetaObject::invokeMethod(this, [this, chart] {
            if (chart)
                placeTitle(chart);
        }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void SalesCharts::placeTitle(QChart* chart)
{
    const QMarginsF margins = chart->margins();
    qreal left = 0;
    qreal top = 0;
    qreal right = 0;
    qreal bottom = 0;
    chart->layout()->getContentsMargins(&left, &top, &right, &bottom);
    // The chart cuts a title short of its layout's margins, its own and the text's.
    const qreal width = chart->size().width() - margins.left() - margins.right() - left - right
        - 2 * titleTextMargin(chart);
    QFont font = chart->titleFont();
    qreal size = m_titlePointSize;
    font.setPointSizeF(size);
    while (size > SmallestTitlePointSize && QFontMetricsF(font).horizontalAdvance(chart->title()) > width) {
        size -= 0.5;
        font.setPointSizeF(size);
    }
    if (font != chart->titleFont()) {
        chart->setTitleFont(font);
        return;
    }
    QGraphicsTextItem* title = titleItem(chart);
    if (!title || chart == Chart1->chart())
        return;
    const qreal x = chart == Chart2->chart()
        ? margins.left()
        : chart->size().width() - margins.right() - title->boundingRect().width();
    title->setPos(x, title->pos().y());
}

void SalesCharts::placeBarLabels()
{
    QChart* byDate = Chart1->chart();
    const QList<QBarSet*> sets = m_series2->barSets();
    if (sets.isEmpty() || m_barLabels.empty())
        return;
    const qreal spacing = byDate->mapToPosition(QPointF(1, 0), m_series2).x()
        - byDate->mapToPosition(QPointF(0, 0), m_series2).x();
    const qreal plotHeight = byDate->plotArea().height();
    // A value wider than its bar stands upright on it; the value axis reaches high enough
    // that every value stands within the plot, below the title. A value that would need
    // more than half the plot goes inside its bar instead.
    std::vector<bool> upright(m_barLabels.size());
    std::vector<bool> inside(m_barLabels.size());
    qreal top = 0;
    for (std::size_t i = 0; i < m_barLabels.size(); ++i) {
        const QRectF box = m_barLabels[i]->boundingRect();
        upright[i] = box.width() > spacing;
        const qreal extent = (upright[i] ? box.width() : box.height()) + BarLabelGap;
        const qreal value = sets.front()->at(static_cast<qsizetype>(i));
        inside[i] = extent > plotHeight / 2;
        top = std::max(top, inside[i] ? value : value * plotHeight / (plotHeight - extent));
    }
    if (auto* amounts = valueAxis(byDate)) {
        QValueAxis wanted;
        wanted.setRange(0, top > 0 ? top : 1);
        wanted.applyNiceNumbers();
        if (wanted.max() != amounts->max() || wanted.tickCount() != amounts->tickCount()) {
            amounts->setTickCount(wanted.tickCount());
            amounts->setRange(0, wanted.max());
        }
    }
    for (std::size_t i = 0; i < m_barLabels.size(); ++i) {
        QGraphicsSimpleTextItem* label = m_barLabels[i];
        const QPointF barTop = byDate->mapToPosition(QPointF(static_cast<qreal>(i), sets.front()->at(static_cast<qsizetype>(i))), m_series2);
        const QRectF box = label->boundingRect();
        label->setRotation(upright[i] ? -90 : 0);
        if (upright[i]) {
            label->setPos(inside[i] ? QPointF(barTop.x() - box.height() / 2, barTop.y() + BarLabelGap + box.width())
                                    : QPointF(barTop.x() - box.height() / 2, barTop.y() - BarLabelGap));
        } else {
            label->setPos(inside[i] ? QPointF(barTop.x() - box.width() / 2, barTop.y() + BarLabelGap)
                                    : QPointF(barTop.x() - box.width() / 2, barTop.y() - box.height() - BarLabelGap));
        }
    }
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
