#include "report/QtTextMetrics.h"

namespace bexa {

int QtTextMetrics::width(const DeviceFont& font, QStringView text) const
{
    return metricsFor(font).horizontalAdvance(text.toString());
}

int QtTextMetrics::height(const DeviceFont& font) const
{
    return metricsFor(font).height();
}

int QtTextMetrics::ascent(const DeviceFont& font) const
{
    return metricsFor(font).ascent();
}

const QFontMetrics& QtTextMetrics::metricsFor(const DeviceFont& font) const
{
    if (!m_metrics || !(font == m_font)) {
        m_font = font;
        m_metrics.emplace(font.toQFont());
    }
    return *m_metrics;
}

} // namespace bexa
