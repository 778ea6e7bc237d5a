#pragma once

#include "platform/core/IniFile.h"
#include "records/LayoutSettingKeys.h"
#include "records/SettingsSections.h"
#include "records/SettingsStore.h"

#include <string>
#include <string_view>

namespace bexa {

// A font as the settings store it: style is an index into the font-style table, color a
// Windows colour value (0 is black).
struct FontSetting {
    std::string name;
    int size = 0;
    int style = 0;
    int color = 0;

    bool operator==(const FontSetting&) const = default;
};

// Typed access to the keys of bexawiz.ini that describe the printed invoice and envelope,
// through their declarations in LayoutSettingKeys. Getters apply the default of the reader
// the settings were made for (the invoice form, the Customize dialog, the mailer or the
// Invoice Finished dialog); setters write at once. Positions and margins are in
// hundredths of an inch unless said otherwise.
class LayoutSettings {
public:
    LayoutSettings(IniFile file, SettingsReader reader);

    const IniFile& file() const noexcept { return m_store.file(); }
    SettingsReader reader() const noexcept { return m_store.reader(); }

    // The seller's header lines (their texts are in SettingsCatalogue).
    int headerTabPosition(HeaderLine line) const;
    void setHeaderTabPosition(HeaderLine line, int position);
    int headerLineFeeds(HeaderLine line) const;
    void setHeaderLineFeeds(HeaderLine line, int lineFeeds);
    FontSetting headerFont(HeaderLine line) const;
    void setHeaderFont(HeaderLine line, const FontSetting& font);
    // 0 leaves the line off the invoice; 1 prints it at its tab position in its font; 2
    // or more at the left margin in the font its section text reads.
    int headerOnInvoice(HeaderLine line) const;
    void setHeaderOnInvoice(HeaderLine line, bool show);
    // 0 leaves the line off the envelope's return address; any other value prints it.
    int headerOnEnvelope(HeaderLine line) const;
    void setHeaderOnEnvelope(HeaderLine line, int show);

    FontSetting sectionFont(TextSection section) const;
    void setSectionFont(TextSection section, const FontSetting& font);

    // Indents of the Bill To and Ship To blocks in quarter inches.
    int billToTabPosition() const;
    void setBillToTabPosition(int quarterInches);
    int shipToTabPosition() const;
    void setShipToTabPosition(int quarterInches);

    static std::string_view widthSetName(WidthSet set);
    // The set the invoice form last laid out; an unknown text reads as the default.
    WidthSet widthType() const;
    // Writes only when the stored name differs: the invoice form names its set on every
    // page head.
    void setWidthType(WidthSet set);
    int maxLineItems() const;
    void setMaxLineItems(int rows);
    // Width of an item column in percent of the printable width; 0 for a column the set
    // does not print. Only the seven item columns have widths.
    int columnWidth(Heading column, WidthSet set) const;
    void setColumnWidth(Heading column, WidthSet set, int percent);

    int topMargin() const;
    void setTopMargin(int margin);
    // Formats I-1 .. I-6 (0..5) have a bottom margin of their own; the others print with
    // the invoice form's default and cannot store one.
    static bool hasBottomMargin(int format);
    int bottomMargin(int format) const;
    void setBottomMargin(int format, int margin);
    // Invoice format 0..8 last chosen; written together with [Report] Format.
    int currentFormat() const;
    void setCurrentFormat(int format);

    std::string logoName() const;
    void setLogoName(std::string_view fileName);
    int logoLeft() const;
    void setLogoLeft(int position);
    int logoTop() const;
    void setLogoTop(int position);
    bool logoOnInvoice() const;
    void setLogoOnInvoice(bool show);
    bool logoOnEnvelope() const;
    void setLogoOnEnvelope(bool show);

    // The invoice form's resolution; the Customize dialog passes the printer's own as
    // its default, the Invoice Finished dialog reads and writes the text.
    int printerDpi() const;
    int printerDpiOr(int printerResolution) const;
    void setPrinterDpi(int dpi);
    std::string printerDpiText() const;
    void setPrinterDpiText(std::string_view dpi);
    bool printerA4() const;
    void setPrinterA4(bool a4);
    bool printerManuallySet() const;
    void setPrinterManuallySet(bool manual);

    bool suppressed(SuppressedItem item) const;
    void setSuppressed(SuppressedItem item, bool suppress);

    bool envelopeToBillingAddress() const;
    void setEnvelopeToBillingAddress(bool billing);
    bool envelopeContactName() const;
    void setEnvelopeContactName(bool print);
    // Address lines 1 to 6 of the addressee.
    bool envelopeAddressLine(int line) const;
    void setEnvelopeAddressLine(int line, bool print);
    // The envelope's switch of the addressee's line 0 (the contact name) to 6: 0 leaves it
    // off, 1 prints it in the addressee's font, 2 or more in the Bill To lines' font.
    int envelopeLineSwitch(int line) const;
    // Lines from the top to the address.
    int envelopeAddressTop() const;
    void setEnvelopeAddressTop(int lines);
    // Percent of the page width from the left.
    int envelopeAddressLeft() const;
    void setEnvelopeAddressLeft(int percent);

    std::string reprintNotice() const;
    void setReprintNotice(std::string_view text);
    std::string reprintMessage() const;
    void setReprintMessage(std::string_view text);
    std::string reprintTerms() const;
    void setReprintTerms(std::string_view text);
    // The reprint texts apply to the reprint on hand only: every new invoice form
    // empties them.
    void clearReprintTexts();

    // The envelope window's caption names the ship-to line, title and number.
    bool purchaseOrderCaption() const;

private:
    FontSetting readFont(const FontKeys& keys) const;
    void writeFont(const FontKeys& keys, const FontSetting& font);

    SettingsStore m_store;
};

} // namespace bexa
