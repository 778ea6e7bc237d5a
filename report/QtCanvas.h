#pragma once

#include "report/Canvas.h"

#include <QHash>
#include <QPainter>
#include <QTextLayout>

#include <memory>

namespace bexa {

// A canvas that paints with QPainter on a page bitmap or a PDF writer. It measures and
// keeps its state whether or not a device is open; painting needs begin().
class QtCanvas : public Canvas {
public:
    explicit QtCanvas(const TextMetrics& metrics) : Canvas(metrics) {}
    ~QtCanvas() override;

    // Throws EPrinter when the device cannot be painted on.
    void begin(QPaintDevice* device);
    void end();
    bool isActive() const { return m_painter.isActive(); }
    // After a PDF writer starts a new page the painter's state is applied again.
    void invalidateState() { m_stateValid = false; }
    // Draws everything scaled by these, now and after the next begin().
    void setScale(qreal x, qreal y);

protected:
    void paintLine(QPoint from, QPoint to) override;
    void paintText(QPoint topLeft, QStringView text, int width) override;
    void paintRectangle(const QRect& rect) override;
    void paintRoundRect(const QRect& rect, QSize corner) override;
    void paintEllipse(const QRect& rect) override;
    void paintPicture(const QRect& target, const QImage& picture) override;
    void paintMetafile(const QRect& target, const MetafilePicture& picture) override;

private:
    QPen qtPen(const PenSpec& spec) const;
    void applyPen();
    void applyShapeBrush();
    void applyFont();
    // The text shaped in the painter's font once it is drawn a second time, null the first
    // time: pages repeat their captions, column titles and descriptions, and shaping them
    // again costs more than drawing them, while a text printed once (a page's list of the
    // pages before it) is cheaper drawn directly.
    const QTextLayout* shaped(QStringView text);

    QPainter m_painter;
    qreal m_scaleX = 1;
    qreal m_scaleY = 1;
    bool m_rasterOps = false;
    bool m_stateValid = false;
    PenSpec m_appliedPen;
    DeviceFont m_appliedFont;
    bool m_fontValid = false;
    struct ShapedKey {
        DeviceFont font;
        QString text;
        friend bool operator==(const ShapedKey&, const ShapedKey&) = default;
        friend size_t qHash(const ShapedKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.font.name, key.font.pixelHeight, key.font.style, key.text);
        }
    };
    QHash<ShapedKey, std::shared_ptr<QTextLayout>> m_shaped;
};

} // namespace bexa
