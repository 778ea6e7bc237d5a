/*
 * Turns metafile bytes into SVG text and draws that text later. fromFile reads the bytes, fromData
 * picks a converter by the header, and fromSvg accepts the outcome only if Qt can parse it and
 * finds a size. A failing step gives an empty array or a null picture, so callers have isNull() to
 * test. render parses the stored SVG again on each call.
 */
#include "report/MetafilePicture.h"

#include "report/ReportTypes.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdlib>
#include <memory>

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

namespace bexa {

namespace {

constexpr quint32 PlaceableWmfKey = 0x9AC6CDD7;
constexpr quint32 EmfHeaderRecord = 1;
constexpr quint32 EmfSignature = 0x464D4520; // " EMF"
constexpr int EmfHeaderSize = 88;
constexpr double HundredthsOfMillimetrePerInch = 2540.0;

// Reads four bytes as a little-endian number, whatever the host's byte order or the data's
// alignment. The caller must have checked that offset + 4 lies within the data.
quint32 dword(const QByteArray& data, qsizetype offset)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData()) + offset;
    return quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 | quint32(bytes[3]) << 24;
}

quint16 word(const QByteArray& data, qsizetype offset)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData()) + offset;
    return quint16(bytes[0] | bytes[1] << 8);
}

bool isEmf(const QByteArray& data)
{
    return data.size() >= EmfHeaderSize && dword(data, 0) == EmfHeaderRecord && dword(data, 40) == EmfSignature;
}

// A placeable header, or a plain header: type memory or disk, nine words long.
bool isWmf(const QByteArray& data)
{
    if (data.size() >= 22 && dword(data, 0) == PlaceableWmfKey)
        return true;
    // The second word is the header length in 16-bit words: 9 words make the 18 bytes asked for
    // here.
    return data.size() >= 18 && (word(data, 0) == 1 || word(data, 0) == 2) && word(data, 2) == 9;
}

QByteArray svgFromEmf(const QByteArray& data)
{
    // The frame (in hundredths of a millimetre) is the picture's size.
    const auto frameWidth = static_cast<qint32>(dword(data, 32)) - static_cast<qint32>(dword(data, 24));
    const auto frameHeight = static_cast<qint32>(dword(data, 36)) - static_cast<qint32>(dword(data, 28));
    if (frameWidth <= 0 || frameHeight <= 0)
        return {};
    generatorOptions options{};
    options.emfplus = true;
    options.svgDelimiter = true;
    // A frame 5080 wide is 5080 / 2540 = 2 inches, so the image gets twice ScreenPixelsPerInch
    // pixels.
    options.imgWidth = frameWidth * ScreenPixelsPerInch / HundredthsOfMillimetrePerInch;
    options.imgHeight = frameHeight * ScreenPixelsPerInch / HundredthsOfMillimetrePerInch;
    // emf2svg takes a writable pointer, so it works on a copy.
    QByteArray contents = data;
    char* out = nullptr;
    size_t length = 0;
    const int converted = emf2svg(contents.data(), static_cast<size_t>(contents.size()), &out, &length, &options);
    // The output is released with free; owning it before the check covers the failure path as
    // well.
    const std::unique_ptr<char, decltype(&std::free)> owned(out, &std::free);
    if (!converted || !out)
        return {};
    return QByteArray(out, static_cast<qsizetype>(length));
}

struct WmfApiDeleter {
    void operator()(wmfAPI* api) const { wmf_api_destroy(api); }
};

QByteArray svgFromWmf(const QByteArray& data)
{
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    wmfAPI* created = nullptr;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    // Creation can fail and still leave an API object behind, which must be destroyed by hand
    // because the unique_ptr does not hold it yet.
    if (wmf_api_create(&created, flags, &options) != wmf_E_None) {
        if (created)
            wmf_api_destroy(created);
        return {};
    }
    const std::unique_ptr<wmfAPI, WmfApiDeleter> api(created);
    QByteArray contents = data;
    wmfD_Rect bbox{};
    unsigned int width = 0;
    unsigned int height = 0;
    // Each call builds on the one before, and the chain stops at the first failure. The box found
    // by the scan is used again for playing.
    if (wmf_mem_open(api.get(), reinterpret_cast<unsigned char*>(contents.data()), static_cast<long>(contents.size())) != wmf_E_None
        || wmf_scan(api.get(), 0, &bbox) != wmf_E_None
        || wmf_display_size(api.get(), &width, &height, ScreenPixelsPerInch, ScreenPixelsPerInch) != wmf_E_None
        || width == 0 || height == 0)
        return {};
    wmf_svg_t* device = WMF_SVG_GetData(api.get());
    device->bbox = bbox;
    device->width = width;
    device->height = height;
    // Only the SVG text is kept, so images have to be embedded in it rather than referenced as
    // separate files.
    device->flags |= WMF_SVG_INLINE_IMAGES;
    device->out = wmf_stream_create(api.get(), nullptr);
    if (!device->out)
        return {};
    const wmf_error_t played = wmf_play(api.get(), 0, &bbox);
    char* out = nullptr;
    unsigned long length = 0;
    // Closing the stream hands over the written bytes, and is done even after a failed play so
    // that no stream stays open.
    wmf_stream_destroy(api.get(), device->out, &out, &length);
    device->out = nullptr;
    // The library owns the written bytes until the API is destroyed.
    if (played != wmf_E_None || !out)
        return {};
    return QByteArray(out, static_cast<qsizetype>(length));
}

} // namespace

MetafilePicture MetafilePicture::fromData(const QByteArray& data)
{
    if (isEmf(data))
        return fromSvg(svgFromEmf(data));
    if (isWmf(data))
        return fromSvg(svgFromWmf(data));
    return {};
}

MetafilePicture MetafilePicture::fromFile(const std::filesystem::path& file)
{
    QFile input(QString::fromStdString(file.string()));
    if (!input.open(QIODevice::ReadOnly))
        return {};
    return fromData(input.readAll());
}

MetafilePicture MetafilePicture::fromSvg(const QByteArray& svg)
{
    if (svg.isEmpty())
        return {};
    const QSvgRenderer renderer(svg);
    // Without a default size the picture would have no size() to report, so it counts as
    // unreadable.
    if (!renderer.isValid() || renderer.defaultSize().isEmpty())
        return {};
    MetafilePicture picture;
    picture.m_svg = svg;
    picture.m_size = renderer.defaultSize();
    return picture;
}

void MetafilePicture::render(QPainter& painter, const QRectF& target) const
{
    QSvgRenderer renderer(m_svg);
    renderer.render(&painter, target);
}

} // namespace bexa
