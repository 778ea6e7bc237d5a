/*
 * Keeps the state that the parts of a layout share and turns stored settings into fonts, margins,
 * widths and pictures. The constructor ties the text items to the report. Header items then get
 * their tab position and line feeds from print signals, while section texts go through
 * PrintSectionText. A SettingsPass swaps all three settings readers for a snapshot and puts the
 * live file back when it ends.
 */
#include "invoice/LayoutContext.h"

#include "invoice/LayoutText.h"
#include "records/FontStyles.h"
#include "records/SettingsSections.h"
#include "report/ReportPrinter.h"
#include "report/TRWProgress.h"
#include "report/TReportWorks.h"

#include <QImageReader>

#include <algorithm>

#include <system_error>

namespace bexa {

namespace {

// Position k gives headerItems[k] its line, so the order decides which settings each item reads
// and the length must match that array.
constexpr HeaderLine HeaderLines[] = {HeaderLine::Company,  HeaderLine::Address1,
                                      HeaderLine::Address2, HeaderLine::Address3,
                                      HeaderLine::Address4, HeaderLine::Address5};

constexpr int DefaultPrintQuality = 600;

FontSpec arial(int size, FontStyles style)
{
    return FontSpec{QStringLiteral("Arial"), size, Qt::black, style};
}

FontStyles reportStyle(const FontStyleSet& styles)
{
    FontStyles style = 0;
    if (styles.bold)
        style |= fsBold;
    if (styles.italic)
        style |= fsItalic;
    if (styles.underline)
        style |= fsUnderline;
    if (styles.strikeOut)
        style |= fsStrikeOut;
    return style;
}

FontSpec reportFont(const FontSetting& setting)
{
    return FontSpec{LayoutText::text(setting.name), setting.size, colorFromWindows(setting.color),
                    reportStyle(FontStyleAt(setting.style))};
}

} // namespace

// Red sits in the lowest byte: 0x000080FF gives red 255, green 128, blue 0. The top byte is
// ignored.
QColor colorFromWindows(int value)
{
    const auto bits = static_cast<unsigned>(value);
    return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
                  static_cast<int>((bits >> 16) & 0xFFu));
}

// The file is moved only into catalogue, which is declared after the two readers that copy from
// it. The signal handlers capture this and the items, so the context has to stay at one address.
LayoutContext::LayoutContext(TReportWorks& report, InvoiceDocument& document, IniFile file)
    : report(report)
    , document(document)
    , layout(file, SettingsReader::InvoiceForm)
    , sectionTexts(file, SettingsReader::InvoiceSectionText)
    , catalogue(std::move(file), SettingsReader::InvoiceForm)
{
    for (std::size_t k = 0; k < headerItems.size(); ++k) {
        InvoiceTextItem& item = headerItems[k];
        item.Line = HeaderLines[k];
        item.SetReportWorks(&report);
        item.SetFont(arial(14, k == 0 ? FontStyles{fsBold} : FontStyles{0}));
        // Tag 1 makes RWTextBeforePrint apply the line's own tab position; any other tag prints at
        // 0.
        item.Tag = 1;
        QObject::connect(&item, &RWItem::OnBeforePrint, [this, &item] { RWTextBeforePrint(item); });
        QObject::connect(&item, &RWItem::OnAfterPrint, [this, &item] { RWTextAfterPrint(item); });
    }
    const struct {
        InvoiceTextItem& item;
        FontSpec font;
    } texts[] = {
        {RWText1, arial(10, fsBold)},
        {RWText2, arial(10, fsBold | fsItalic | fsUnderline)},
        {RWText3, arial(10, fsItalic)},
        {RWStatement, FontSpec{QStringLiteral("OCR-A"), 12, Qt::black, 0}},
        {RWEnvelopeText, arial(13, fsBold)},
    };
    for (const auto& [item, font] : texts) {
        item.SetReportWorks(&report);
        item.SetFont(font);
        // With tag 2 the font set above is only a starting value, because PrintSectionText
        // replaces it before printing.
        item.Tag = 2;
    }
    RWEnvelopeText.SetLineFeed(true);

    RWSystem1.SetReportWorks(&report);
    RWSystem1.SetSystemData(sdDate);
    RWSystem1.SetPrecedingText(QStringLiteral("Printed on "));
    RWSystem1.SetFont(arial(10, fsBold));
    RWSystem3.SetReportWorks(&report);
    RWSystem3.SetSystemData(sdPageNumber);
    RWSystem3.SetJustify(jRight);
    RWSystem3.SetFont(arial(10, fsBold));
}

// m_file takes the live file before useSettings replaces the readers; in the other order the
// destructor would have only the snapshot to restore.
LayoutContext::SettingsPass::SettingsPass(LayoutContext& context)
    : m_context(context)
    , m_file(context.layout.file())
{
    m_context.useSettings(m_file.snapshot());
}

// Runs during exception unwinding too, so a layout that fails still leaves the context on the live
// file.
LayoutContext::SettingsPass::~SettingsPass()
{
    m_context.useSettings(m_file);
}

// The three readers change together, so fonts, texts and translations come from the same state of
// the file.
void LayoutContext::useSettings(const IniFile& file)
{
    layout = LayoutSettings(file, SettingsReader::InvoiceForm);
    sectionTexts = LayoutSettings(file, SettingsReader::InvoiceSectionText);
    catalogue = SettingsCatalogue(file, SettingsReader::InvoiceForm);
}

QString LayoutContext::translated(TranslatedWord word) const
{
    return LayoutText::text(catalogue.translation(word));
}

FontSpec LayoutContext::sectionFont(TextSection section) const
{
    return reportFont(layout.sectionFont(section));
}

FontSpec LayoutContext::headerFont(HeaderLine line) const
{
    return reportFont(layout.headerFont(line));
}

// The variant's held type selects headerFont or sectionFont. Both are asked of sectionTexts, not
// layout, so the font follows the section text reader's rules.
void LayoutContext::PrintSectionText(InvoiceTextItem& item, FontSource source, std::string_view text)
{
    if (item.Tag > 1) {
        item.SetFont(reportFont(std::visit(
            [this](auto from) {
                if constexpr (std::is_same_v<decltype(from), HeaderLine>)
                    return sectionTexts.headerFont(from);
                else
                    return sectionTexts.sectionFont(from);
            },
            source)));
    }
    if (item.Tag > 0) {
        item.SetText(LayoutText::text(text));
        item.Print();
    }
    stepProgress();
}

void LayoutContext::RWTextBeforePrint(InvoiceTextItem& item)
{
    // Tab positions are stored in hundredths: 150 becomes 1.5.
    item.SetTabPosition(item.Tag == 1 ? static_cast<float>(layout.headerTabPosition(item.Line)) / 100.0f
                                      : 0.0f);
}

void LayoutContext::RWTextAfterPrint(InvoiceTextItem& item)
{
    // These feeds come on top of the item's own printing; zero or a negative count adds none.
    const int lineFeeds = layout.headerLineFeeds(item.Line);
    for (int n = 0; n < lineFeeds; ++n)
        report.NewLine();
    stepProgress();
}

bool LayoutContext::stepProgress()
{
    if (progress)
        return progress->StepIt();
    return report.Running;
}

void LayoutContext::setCaption(const QString& caption)
{
    // Calling an empty std::function would throw, so a caption without a handler is dropped.
    if (captionHandler)
        captionHandler(caption);
}

int LayoutContext::itemCount() const
{
    // With 10 entries held, a count of 12 gives 10 and -1 gives 0; an empty list gives 0.
    const std::size_t held = isDigest() ? document.FDigestRows.size() : document.FLineItems.size();
    return std::clamp(document.FItemCount, 0, static_cast<int>(held));
}

float LayoutContext::formatBottomMargin() const
{
    return static_cast<float>(layout.bottomMargin(options.format)) / 100.0f;
}

void LayoutContext::lowerBottom(float inches)
{
    // A smaller margin means more room: 1.0 lowered by 0.25 leaves 0.75. Repeated calls add up
    // until NewPage sets the margin again.
    report.SetBottomMargin(report.BottomMargin() - inches);
}

// Without the A4 setting the width is a fixed 8.5 inches. With it, the page width in dots is
// divided by the dpi: 4960 dots at 600 dpi give about 8.27. Both fallbacks keep the divisor above
// zero.
float LayoutContext::PrintableWidth() const
{
    if (!layout.printerA4())
        return 8.5f;
    int quality = ReportPrinter::instance().resolution();
    if (quality <= 0)
        quality = DefaultPrintQuality;
    int dpi = layout.printerDpiOr(quality);
    if (dpi <= 0)
        dpi = quality;
    // The printed page in every destination, so the preview shows the table that prints.
    return static_cast<float>(report.PrintPageWidth()) / static_cast<float>(dpi);
}

float LayoutContext::tableWidth() const
{
    return PrintableWidth() - report.LeftMargin() - report.RightMargin();
}

QString LayoutContext::dateText(DateTimeValue value) const
{
    return LayoutText::date(document.FDateFormat, value);
}

// Returns a reference into the single cache slot, so a later call for another file changes what
// the caller sees through it.
const LayoutContext::Picture& LayoutContext::picture(const std::filesystem::path& file)
{
    std::error_code error;
    const auto stamp = std::filesystem::last_write_time(file, error);
    const std::uintmax_t size = error ? 0 : std::filesystem::file_size(file, error);
    if (error) {
        // A missing or unreadable file empties the slot, so the old picture is not shown and the
        // file is loaded anew once it is back.
        m_picture = CachedPicture{};
        return m_picture.picture;
    }
    // A file that fails to decode is cached as well, and is not tried again until its path, time
    // or size changes.
    if (m_picture.file != file || m_picture.stamp != stamp || m_picture.size != size) {
        Picture loaded{{}, MetafilePicture::fromFile(file)};
        if (loaded.metafile.isNull()) {
            QImageReader reader(QString::fromStdString(file.string()));
            // The raster format is taken from the file's content, so a wrong extension does not
            // matter.
            reader.setDecideFormatFromContent(true);
            loaded.image = reader.read();
        }
        m_picture = CachedPicture{file, stamp, size, std::move(loaded)};
    }
    return m_picture.picture;
}

} // namespace bexa
