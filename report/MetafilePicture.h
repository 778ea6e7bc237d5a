#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSize>

#include <filesystem>

class QPainter;

namespace bexa {

// A Windows metafile (WMF or EMF) held as SVG, so it stays vector on every device it is
// drawn to. A file that is no metafile, or one that cannot be read, gives a null picture.
class MetafilePicture {
public:
    MetafilePicture() = default;

    static MetafilePicture fromData(const QByteArray& data);
    static MetafilePicture fromFile(const std::filesystem::path& file);

    bool isNull() const { return m_svg.isEmpty(); }
    // The picture's own size in screen pixels.
    QSize size() const { return m_size; }
    // Draws the picture stretched over the target.
    void render(QPainter& painter, const QRectF& target) const;

private:
    static MetafilePicture fromSvg(const QByteArray& svg);

    QByteArray m_svg;
    QSize m_size;
};

} // namespace bexa
