#pragma once

#include "logs/SalesSummary.h"

#include <QChartView>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <vector>
#include <string>

class QBarSeries;
class QChart;
class QEvent;
class QGraphicsSimpleTextItem;
class QPieSeries;
class QWidget;

namespace bexa {

// The three sales charts of the chart pages: sales per day as bars (a day whose sales
// total 0 leaves a gap), and sales per product and per customer as pies with the values
// on the slices and the names in the legend.
class SalesCharts : public QObject {
    Q_OBJECT

public:
    explicit SalesCharts(QObject* parent = nullptr);
    ~SalesCharts() override;

    // Views for the three chart pages; the caller's pages take them over.
    QChartView* Chart1 = nullptr; // "Sales By Invoice Date"
    QChartView* Chart2 = nullptr; // "Sales By Product"
    QChartView* Chart3 = nullptr; // "Sales by Customer"

    // Replaces the points and titles with the summary's.
    void Fill(const SalesSummary& summary, const std::string& listTitle, DateTimeValue firstDate,
              DateTimeValue lastDate);

    QBarSeries* Series2() const { return m_series2; }
    QPieSeries* Series1() const { return m_series1; }
    QPieSeries* PieSeries1() const { return m_pieSeries1; }
    // The bar chart's day labels, one per x position from 1.
    QStringList DayLabels() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeBarLabels();
    // Shrinks a title that would be cut to the chart's width and puts it where the chart
    // wants it: by date centred, by product on the left, by customer on the right.
    void placeTitle(QChart* chart);
    void fillPie(QPieSeries* series, const std::vector<SalesSummary::NamedTotal>& totals,
                 bool valuesInLegend);

    std::array<QPointer<QChartView>, 3> m_views;
    QBarSeries* m_series2 = nullptr;
    QPieSeries* m_series1 = nullptr;
    QPieSeries* m_pieSeries1 = nullptr;
    // The bars' values as money, over the bars.
    std::vector<QGraphicsSimpleTextItem*> m_barLabels;
    qreal m_titlePointSize = 0;
};

} // namespace bexa
