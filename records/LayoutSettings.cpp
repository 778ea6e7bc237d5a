/*
 * Reads and writes the print settings by pairing a declaration from LayoutSettingKeys with the one
 * settings store held by the object. A getter passes the declaration to the store, which picks the
 * default for the reader given at construction; the matching setter passes the same declaration,
 * so both sides agree on section and key. Fonts are spread over four keys and go through
 * readFont() and writeFont(). A few methods add rules of their own: the width set, the bottom
 * margin, the current format and the printer resolution.
 */
#include "records/LayoutSettings.h"

#include "records/GeneralSettingKeys.h"

namespace bexa {

namespace Keys = LayoutSettingKeys;

// The reader is fixed for the life of the object; code that needs another reader's defaults needs
// another LayoutSettings.
LayoutSettings::LayoutSettings(IniFile file, SettingsReader reader)
    : m_store(std::move(file), reader)
{
}

FontSetting LayoutSettings::readFont(const FontKeys& keys) const
{
    // Each part falls back by itself: a section that stores only a size still gets the default
    // name, style and color.
    return {m_store.read(keys.name), m_store.read(keys.size), m_store.read(keys.style),
            m_store.read(keys.color)};
}

void LayoutSettings::writeFont(const FontKeys& keys, const FontSetting& font)
{
    // Four separate writes, one per key, so the font is not replaced in a single step.
    m_store.write(keys.name, font.name);
    m_store.write(keys.size, font.size);
    m_store.write(keys.style, font.style);
    m_store.write(keys.color, font.color);
}

FontSetting LayoutSettings::headerFont(HeaderLine line) const
{
    return readFont(Keys::headerFont(line));
}

void LayoutSettings::setHeaderFont(HeaderLine line, const FontSetting& font)
{
    writeFont(Keys::headerFont(line), font);
}

FontSetting LayoutSettings::sectionFont(TextSection section) const
{
    return readFont(Keys::sectionFont(section));
}

void LayoutSettings::setSectionFont(TextSection section, const FontSetting& font)
{
    writeFont(Keys::sectionFont(section), font);
}

std::string_view LayoutSettings::widthSetName(WidthSet set)
{
    return Keys::widthSetName(set);
}

WidthSet LayoutSettings::widthType() const
{
    const std::string name = m_store.read(Keys::widthType);
    for (WidthSet set : {WidthSet::Even, WidthSet::Odd, WidthSet::Custom}) {
        // The whole name must match exactly, including case. "OddFormatWidth" fails against Even
        // and returns Odd; a name that matches none of the three leaves the loop.
        if (name == widthSetName(set))
            return set;
    }
    return WidthSet::Even;
}

void LayoutSettings::setWidthType(WidthSet set)
{
    // Compares the stored text rather than widthType(). That getter reports Even for an unknown
    // name too, so comparing sets would leave such a name in the file when Even is chosen.
    if (m_store.read(Keys::widthType) != widthSetName(set))
        m_store.write(Keys::widthType, widthSetName(set));
}

bool LayoutSettings::hasBottomMargin(int format)
{
    return Keys::hasBottomMargin(format);
}

int LayoutSettings::bottomMargin(int format) const
{
    // Without this test Keys::bottomMargin() would throw for formats that have no key. Format 6,
    // for example, gets 185, or 1.85 inches, and nothing is read.
    if (!hasBottomMargin(format))
        return Keys::invoiceFormBottomMargin;
    return m_store.read(Keys::bottomMargin(format));
}

void LayoutSettings::setBottomMargin(int format, int margin)
{
    // Throws std::invalid_argument for a format without a key, before anything is written; ask
    // hasBottomMargin() first.
    m_store.write(Keys::bottomMargin(format), margin);
}

int LayoutSettings::currentFormat() const
{
    // Reads only the [PageMargins] copy, not the report format that setCurrentFormat() writes
    // beside it.
    return m_store.read(Keys::currentFormat);
}

void LayoutSettings::setCurrentFormat(int format)
{
    // Both keys must carry the same number, so change the format through this method rather than
    // by writing one key alone.
    m_store.write(GeneralSettingKeys::reportFormat, format);
    m_store.write(Keys::currentFormat, format);
}

int LayoutSettings::printerDpiOr(int printerResolution) const
{
    // Makes a setting on the spot with the usual key but the caller's default. A stored resolution
    // still wins: with 300 stored and 1200 passed, the result is 300.
    return m_store.read(IntegerSetting{Keys::printerDpiKey, printerResolution});
}

void LayoutSettings::clearReprintTexts()
{
    // Goes through the three public setters, so a change to how one of these texts is stored
    // applies to clearing as well.
    setReprintNotice("");
    setReprintMessage("");
    setReprintTerms("");
}

int LayoutSettings::maxLineItems() const
{
    return m_store.read(Keys::maxLineItems);
}

void LayoutSettings::setMaxLineItems(int rows)
{
    m_store.write(Keys::maxLineItems, rows);
}

int LayoutSettings::topMargin() const
{
    // Without a stored value this is 120, or 1.2 inches.
    return m_store.read(Keys::topMargin);
}

void LayoutSettings::setTopMargin(int margin)
{
    m_store.write(Keys::topMargin, margin);
}

std::string LayoutSettings::logoName() const
{
    return m_store.read(Keys::logoName);
}

void LayoutSettings::setLogoName(std::string_view fileName)
{
    m_store.write(Keys::logoName, fileName);
}

int LayoutSettings::logoLeft() const
{
    return m_store.read(Keys::logoLeft);
}

void LayoutSettings::setLogoLeft(int position)
{
    m_store.write(Keys::logoLeft, position);
}

int LayoutSettings::logoTop() const
{
    return m_store.read(Keys::logoTop);
}

void LayoutSettings::setLogoTop(int position)
{
    m_store.write(Keys::logoTop, position);
}

bool LayoutSettings::logoOnInvoice() const
{
    return m_store.read(Keys::logoOnInvoice);
}

void LayoutSettings::setLogoOnInvoice(bool show)
{
    m_store.write(Keys::logoOnInvoice, show);
}

bool LayoutSettings::logoOnEnvelope() const
{
    return m_store.read(Keys::logoOnEnvelope);
}

void LayoutSettings::setLogoOnEnvelope(bool show)
{
    m_store.write(Keys::logoOnEnvelope, show);
}

int LayoutSettings::printerDpi() const
{
    return m_store.read(Keys::printerDpi);
}

void LayoutSettings::setPrinterDpi(int dpi)
{
    // Shares its key with setPrinterDpiText(), so a write through either one changes what
    // printerDpi(), printerDpiOr() and printerDpiText() return.
    m_store.write(Keys::printerDpi, dpi);
}

std::string LayoutSettings::printerDpiText() const
{
    return m_store.read(Keys::printerDpiText);
}

void LayoutSettings::setPrinterDpiText(std::string_view dpi)
{
    m_store.write(Keys::printerDpiText, dpi);
}

bool LayoutSettings::printerA4() const
{
    return m_store.read(Keys::printerA4);
}

void LayoutSettings::setPrinterA4(bool a4)
{
    m_store.write(Keys::printerA4, a4);
}

bool LayoutSettings::printerManuallySet() const
{
    return m_store.read(Keys::printerManuallySet);
}

void LayoutSettings::setPrinterManuallySet(bool manual)
{
    m_store.write(Keys::printerManuallySet, manual);
}

bool LayoutSettings::envelopeToBillingAddress() const
{
    return m_store.read(Keys::envelopeToBillingAddress);
}

void LayoutSettings::setEnvelopeToBillingAddress(bool billing)
{
    m_store.write(Keys::envelopeToBillingAddress, billing);
}

bool LayoutSettings::envelopeContactName() const
{
    return m_store.read(Keys::envelopeContactName);
}

void LayoutSettings::setEnvelopeContactName(bool print)
{
    // This is the key that envelopeLineSwitch(0) reads as a number.
    m_store.write(Keys::envelopeContactName, print);
}

int LayoutSettings::envelopeAddressTop() const
{
    return m_store.read(Keys::envelopeAddressTop);
}

void LayoutSettings::setEnvelopeAddressTop(int lines)
{
    m_store.write(Keys::envelopeAddressTop, lines);
}

int LayoutSettings::envelopeAddressLeft() const
{
    return m_store.read(Keys::envelopeAddressLeft);
}

void LayoutSettings::setEnvelopeAddressLeft(int percent)
{
    m_store.write(Keys::envelopeAddressLeft, percent);
}

std::string LayoutSettings::reprintNotice() const
{
    return m_store.read(Keys::reprintNotice);
}

void LayoutSettings::setReprintNotice(std::string_view text)
{
    m_store.write(Keys::reprintNotice, text);
}

std::string LayoutSettings::reprintMessage() const
{
    return m_store.read(Keys::reprintMessage);
}

void LayoutSettings::setReprintMessage(std::string_view text)
{
    m_store.write(Keys::reprintMessage, text);
}

std::string LayoutSettings::reprintTerms() const
{
    return m_store.read(Keys::reprintTerms);
}

void LayoutSettings::setReprintTerms(std::string_view text)
{
    m_store.write(Keys::reprintTerms, text);
}

bool LayoutSettings::purchaseOrderCaption() const
{
    // Read only: the class has no setter for this switch.
    return m_store.read(Keys::purchaseOrderCaption);
}

int LayoutSettings::headerTabPosition(HeaderLine line) const
{
    return m_store.read(Keys::headerTabPosition(line));
}

void LayoutSettings::setHeaderTabPosition(HeaderLine line, int position)
{
    m_store.write(Keys::headerTabPosition(line), position);
}

int LayoutSettings::headerLineFeeds(HeaderLine line) const
{
    return m_store.read(Keys::headerLineFeeds(line));
}

void LayoutSettings::setHeaderLineFeeds(HeaderLine line, int lineFeeds)
{
    m_store.write(Keys::headerLineFeeds(line), lineFeeds);
}

int LayoutSettings::headerOnInvoice(HeaderLine line) const
{
    return m_store.read(Keys::headerOnInvoice(line));
}

void LayoutSettings::setHeaderOnInvoice(HeaderLine line, bool show)
{
    // Stores just 1 or 0. headerOnInvoice() can also return 2 or more, the left margin form, and
    // saving such a line through this method turns it into 1.
    m_store.write(Keys::headerOnInvoice(line), show ? 1 : 0);
}

int LayoutSettings::headerOnEnvelope(HeaderLine line) const
{
    return m_store.read(Keys::headerOnEnvelope(line));
}

void LayoutSettings::setHeaderOnEnvelope(HeaderLine line, int show)
{
    // Takes the number as it is, unlike setHeaderOnInvoice(), so a value such as 2 is kept.
    m_store.write(Keys::headerOnEnvelope(line), show);
}

int LayoutSettings::billToTabPosition() const
{
    return m_store.read(Keys::billToTabPosition());
}

void LayoutSettings::setBillToTabPosition(int quarterInches)
{
    m_store.write(Keys::billToTabPosition(), quarterInches);
}

int LayoutSettings::shipToTabPosition() const
{
    // The default depends on the reader: 19 for the invoice form and the Customize dialog,
    // otherwise 0.
    return m_store.read(Keys::shipToTabPosition());
}

void LayoutSettings::setShipToTabPosition(int quarterInches)
{
    m_store.write(Keys::shipToTabPosition(), quarterInches);
}

int LayoutSettings::columnWidth(Heading column, WidthSet set) const
{
    // Throws std::invalid_argument for Bill To and Ship To, which have no width; setColumnWidth()
    // does the same before it writes.
    return m_store.read(Keys::columnWidth(column, set));
}

void LayoutSettings::setColumnWidth(Heading column, WidthSet set, int percent)
{
    m_store.write(Keys::columnWidth(column, set), percent);
}

bool LayoutSettings::suppressed(SuppressedItem item) const
{
    return m_store.read(Keys::suppressed(item));
}

void LayoutSettings::setSuppressed(SuppressedItem item, bool suppress)
{
    m_store.write(Keys::suppressed(item), suppress);
}

bool LayoutSettings::envelopeAddressLine(int line) const
{
    return m_store.read(Keys::envelopeAddressLine(line));
}

void LayoutSettings::setEnvelopeAddressLine(int line, bool print)
{
    m_store.write(Keys::envelopeAddressLine(line), print);
}

int LayoutSettings::envelopeLineSwitch(int line) const
{
    return m_store.read(Keys::envelopeLineSwitch(line));
}

} // namespace bexa
