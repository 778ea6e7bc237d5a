#pragma once

#include "invoice/InvoiceDocument.h"
#include "invoice/RenderOptions.h"
#include "invoice/InvoiceTextItem.h"
#include "platform/core/IniFile.h"
#include "records/LayoutSettings.h"
#include "records/SettingsCatalogue.h"
#include "report/FontSpec.h"
#include "report/MetafilePicture.h"
#include "report/TRWSystem.h"

#include <QImage>
#include <QString>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace bexa {

class TReportWorks;
class TRWProgress;

// What every part of a layout shares: the report it draws through, the document, the
// settings it reads key by key, the form's printable text items and the options of the
// layout under way.
class LayoutContext {
public:
    LayoutContext(TReportWorks& report, InvoiceDocument& document, IniFile file);
    LayoutContext(const LayoutContext&) = delete;
    LayoutContext& operator=(const LayoutContext&) = delete;

    TReportWorks& report;
    InvoiceDocument& document;
    LayoutSettings layout;
    // The same file as the section texts read it (PrintSectionText).
    LayoutSettings sectionTexts;
    SettingsCatalogue catalogue;
    RenderOptions options;
    TRWProgress* progress = nullptr;
    std::function<void(const QString&)> captionHandler;

    // The six header lines, by HeaderLine; each named after its settings section.
    std::array<InvoiceTextItem, 6> headerItems;
    // Bill To and Ship To lines, the pay coupon's lines.
    InvoiceTextItem RWText1;
    // Captions of the Bill To and Ship To blocks.
    InvoiceTextItem RWText2;
    // Notations and the number line.
    InvoiceTextItem RWText3;
    InvoiceTextItem RWStatement;
    InvoiceTextItem RWEnvelopeText;
    // "Printed on " and today; the page number.
    TRWSystem RWSystem1;
    TRWSystem RWSystem3;

    QString translated(TranslatedWord word) const;
    // The fonts of the invoice's texts as the layout reads them.
    FontSpec sectionFont(TextSection section) const;
    FontSpec headerFont(HeaderLine line) const;

    // Where a section text takes its font from.
    using FontSource = std::variant<HeaderLine, TextSection>;
    // Tag above 1: the item's font from its source; tag above 0: the item prints text.
    // The progress window steps either way.
    void PrintSectionText(InvoiceTextItem& item, FontSource source, std::string_view text);

    // One step of the progress window; false once the report was aborted.
    bool stepProgress();
    void setCaption(const QString& caption);

    bool isDigest() const { return document.FDocumentMode == dmDigest; }
    // FItemCount within 0 and the entries the document holds: a filed invoice or a digest
    // prints every line and every row.
    int itemCount() const;
    // The bottom margin of the chosen format, in inches.
    float formatBottomMargin() const;
    // Moves the bottom margin further down the page for the rest of the page.
    void lowerBottom(float inches);
    // The paper width the item table is measured against, in inches.
    float PrintableWidth() const;
    // PrintableWidth less the left and right margins.
    float tableWidth() const;
    // The report's date texts in the document's format.
    QString dateText(DateTimeValue value) const;

    // While a pass lives every setting reads as the file stood at its start, with the
    // layout's own writes: a layout reads the file once, not on every page head.
    class SettingsPass {
    public:
        explicit SettingsPass(LayoutContext& context);
        ~SettingsPass();
        SettingsPass(const SettingsPass&) = delete;
        SettingsPass& operator=(const SettingsPass&) = delete;

    private:
        LayoutContext& m_context;
        IniFile m_file;
    };

    // A picture file as raster or metafile; both null when it cannot be read.
    struct Picture {
        QImage image;
        MetafilePicture metafile;
    };
    // The picture in a file, loaded once while the file stays the same.
    const Picture& picture(const std::filesystem::path& file);

private:
    void useSettings(const IniFile& file);
    void RWTextBeforePrint(InvoiceTextItem& item);
    void RWTextAfterPrint(InvoiceTextItem& item);

    struct CachedPicture {
        std::filesystem::path file;
        std::filesystem::file_time_type stamp;
        std::uintmax_t size = 0;
        Picture picture;
    };
    CachedPicture m_picture;
};

// A Windows colour value (0x00BBGGRR) as a colour.
QColor colorFromWindows(int value);

} // namespace bexa
