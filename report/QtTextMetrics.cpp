/*
 * Measures text in whole pixels from Qt's font metrics. Width, height and ascent all go through
 * measured(), which finds the font's entry in a small cache or builds it. The cache changes inside
 * const calls, and a returned entry may be moved or replaced by the next call of measured().
 */
#include "report/QtTextMetrics.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace bexa {

namespace {

// More than a layout uses by turns; the least recently used gives way beyond it.
constexpr std::size_t KeptFonts = 32;

// The metrics depend on the face, size and style, not on the colour.
bool sameMetrics(const DeviceFont& a, const DeviceFont& b)
{
    return a.pixelHeight == b.pixelHeight && a.style == b.style && a.name == b.name;
}

} // namespace

QtTextMetrics::Measured::Measured(const DeviceFont& deviceFont)
    : font(deviceFont)
    , metrics(deviceFont.toQFont())
{
    // A negative value marks an advance not measured yet; zero cannot, as a character may have no
    // width.
    advances.fill(-1);
    // The cell height in whole pixels, as the page is laid out in them.
    const QFontMetrics whole(font.toQFont());
    height = whole.height();
    ascent = whole.ascent();
}

int QtTextMetrics::width(const DeviceFont& font, QStringView text) const
{
    // The reference holds through the loop because nothing in it calls measured() again.
    Measured& measuredFont = measured(font);
    qreal sum = 0;
    for (const QChar c : text) {
        if (c.unicode() < measuredFont.advances.size()) {
            qreal& advance = measuredFont.advances[c.unicode()];
            if (advance < 0)
                advance = measuredFont.metrics.horizontalAdvance(c);
            sum += advance;
        } else {
            sum += measuredFont.metrics.horizontalAdvance(c);
        }
    }
    // Rounds the sum once, not each advance: three of 5.4 give 16.2 and so 16, where rounding each
    // would give 15.
    return static_cast<int>(std::lround(sum));
}

int QtTextMetrics::height(const DeviceFont& font) const
{
    return measured(font).height;
}

int QtTextMetrics::ascent(const DeviceFont& font) const
{
    return measured(font).ascent;
}

QtTextMetrics::Measured& QtTextMetrics::measured(const DeviceFont& font) const
{
    ++m_uses;
    // The bounds check also covers the empty cache, where m_last is 0.
    if (m_last < m_fonts.size() && sameMetrics(m_fonts[m_last].font, font)) {
        m_fonts[m_last].lastUse = m_uses;
        return m_fonts[m_last];
    }
    const auto found = std::find_if(m_fonts.begin(), m_fonts.end(),
                                    [&](const Measured& kept) { return sameMetrics(kept.font, font); });
    if (found != m_fonts.end()) {
        m_last = static_cast<std::size_t>(found - m_fonts.begin());
    } else if (m_fonts.size() < KeptFonts) {
        m_fonts.emplace_back(font);
        m_last = m_fonts.size() - 1;
    } else {
        // m_uses grows with each call, so the smallest lastUse belongs to the font unused for
        // longest. Its slot is overwritten in place, which keeps the other indexes valid.
        const auto oldest = std::min_element(m_fonts.begin(), m_fonts.end(), [](const Measured& a, const Measured& b) {
            return a.lastUse < b.lastUse;
        });
        *oldest = Measured(font);
        m_last = static_cast<std::size_t>(oldest - m_fonts.begin());
    }
    m_fonts[m_last].lastUse = m_uses;
    return m_fonts[m_last];
}

} // namespace bexa
