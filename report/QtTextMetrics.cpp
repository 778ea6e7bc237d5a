#include "report/QtTextMetrics.h"

#include <QFontMetrics>

#include <cmath>

namespace bexa {

int QtTextMetrics::width(const DeviceFont& font, QStringView text) const
{
    const QFontMetricsF& metrics = metricsFor(font);
    qreal sum = 0;
    for (const QChar c : text) {
        if (c.unicode() < m_advances.size()) {
            qreal& advance = m_advances[c.unicode()];
            if (advance < 0)
                advance = metrics.horizontalAdvance(c);
            sum += advance;
        } else {
            sum += metrics.horizontalAdvance(c);
        }
    }
    return static_cast<int>(std::lround(sum));
}

int QtTextMetrics::height(const DeviceFont& font) const
{
    metricsFor(font);
    return m_height;
}

int QtTextMetrics::ascent(const DeviceFont& font) const
{
    metricsFor(font);
    return m_ascent;
}

const QFontMetricsF& QtTextMetrics::metricsFor(const DeviceFont& font) const
{
    if (!m_metrics || !(font == m_font)) {
        m_font = font;
        const QFont qfont = font.toQFont();
        m_metrics.emplace(qfont);
        // The cell height in whole pixels, as the page is laid out in them.
        const QFontMetrics whole(qfont);
        m_height = whole.height();
        m_ascent = whole.ascent();
        m_advances.fill(-1);
    }
    return *m_metrics;
}

} // namespace bexa
