#include "records/LayoutSettings.h"

#include "records/BottomMarginKeys.h"

#include <array>
#include <stdexcept>

namespace bexa {

namespace {

using Text = std::string_view;
using enum SettingsReader;

constexpr Text kTabPosition = "TabPosition";
constexpr Text kPageMargins = "PageMargins";
constexpr Text kLogo = "Logo";
constexpr Text kPrinter = "Printer";
constexpr Text kEnvelope = "Envelope";
constexpr Text kReprint = "Reprint";

// Formats without a key of their own print with this bottom margin.
constexpr int kInvoiceFormBottomMargin = 185;

Text sectionOf(TextSection section)
{
    static constexpr std::array<Text, 6> sections{"BillShip",  "LineItems", "Notations",
                                                  "Statement", "NoAndDate", "LineItemHeader"};
    return sections.at(static_cast<std::size_t>(section));
}

Text keyOf(SuppressedItem item)
{
    static constexpr std::array<Text, 5> keys{"InvoiceNumber", "ShippingMethod", "CustomerID",
                                              "PaymentTerms", "EnvelopeReturnAddress"};
    return keys.at(static_cast<std::size_t>(item));
}

// The item columns in the order of the width tables.
std::size_t columnIndex(Heading column)
{
    switch (column) {
    case Heading::Qty: return 0;
    case Heading::PartNumber: return 1;
    case Heading::ProductName: return 2;
    case Heading::Description: return 3;
    case Heading::UnitCost: return 4;
    case Heading::Discount: return 5;
    case Heading::Total: return 6;
    case Heading::BillTo:
    case Heading::ShipTo: break;
    }
    throw std::invalid_argument("heading without a column width");
}

Text bottomMarginKey(int format)
{
    if (!LayoutSettings::hasBottomMargin(format))
        throw std::invalid_argument("invoice format without a bottom-margin setting");
    return BottomMarginKeys[static_cast<std::size_t>(format)];
}

// "AddressLine1" .. "AddressLine6".
std::string addressLineKey(int line)
{
    if (line < 1 || line > 6)
        throw std::out_of_range("envelope address line out of range");
    return "AddressLine" + std::string(1, static_cast<char>('0' + line));
}

} // namespace

LayoutSettings::LayoutSettings(IniFile file, SettingsReader reader)
    : m_file(std::move(file))
    , m_reader(reader)
{
}

FontSetting LayoutSettings::readFont(std::string_view section, const FontSetting& fallback) const
{
    return {m_file.readString(section, "FontName", fallback.name),
            m_file.readInteger(section, "FontSize", fallback.size),
            m_file.readInteger(section, "FontStyle", fallback.style),
            m_file.readInteger(section, "FontColor", fallback.color)};
}

void LayoutSettings::writeFont(std::string_view section, const FontSetting& font)
{
    m_file.writeString(section, "FontName", font.name);
    m_file.writeInteger(section, "FontSize", font.size);
    m_file.writeInteger(section, "FontStyle", font.style);
    m_file.writeInteger(section, "FontColor", font.color);
}

// Header lines

int LayoutSettings::headerTabPosition(HeaderLine line) const
{
    return m_file.readInteger(sectionOf(line), kTabPosition, 0);
}

void LayoutSettings::setHeaderTabPosition(HeaderLine line, int position)
{
    m_file.writeInteger(sectionOf(line), kTabPosition, position);
}

int LayoutSettings::headerLineFeeds(HeaderLine line) const
{
    return m_file.readInteger(sectionOf(line), "LineFeeds",
                              defaultFor(m_reader, 1, {{Customize, 0}}));
}

void LayoutSettings::setHeaderLineFeeds(HeaderLine line, int lineFeeds)
{
    m_file.writeInteger(sectionOf(line), "LineFeeds", lineFeeds);
}

FontSetting LayoutSettings::headerFont(HeaderLine line) const
{
    return readFont(sectionOf(line), {"Arial", 12, 0, 0});
}

void LayoutSettings::setHeaderFont(HeaderLine line, const FontSetting& font)
{
    writeFont(sectionOf(line), font);
}

bool LayoutSettings::headerOnInvoice(HeaderLine line) const
{
    return m_file.readBool(sectionOf(line), "ShowOnInvoice", true);
}

void LayoutSettings::setHeaderOnInvoice(HeaderLine line, bool show)
{
    m_file.writeBool(sectionOf(line), "ShowOnInvoice", show);
}

int LayoutSettings::headerOnEnvelope(HeaderLine line) const
{
    return m_file.readInteger(sectionOf(line), "ShowOnEnvelope",
                              defaultFor(m_reader, 1, {{InvoiceForm, 2}}));
}

void LayoutSettings::setHeaderOnEnvelope(HeaderLine line, int show)
{
    m_file.writeInteger(sectionOf(line), "ShowOnEnvelope", show);
}

// Section fonts

FontSetting LayoutSettings::sectionFont(TextSection section) const
{
    const bool heading = section == TextSection::LineItemHeader;
    const int style = defaultFor(m_reader, 0, {{Customize, heading ? 0 : 1}});
    return readFont(sectionOf(section), {"Arial", heading ? 12 : 10, style, 0});
}

void LayoutSettings::setSectionFont(TextSection section, const FontSetting& font)
{
    writeFont(sectionOf(section), font);
}

// Blocks and columns

int LayoutSettings::billToTabPosition() const
{
    return m_file.readInteger(sectionOf(Heading::BillTo), kTabPosition, 0);
}

void LayoutSettings::setBillToTabPosition(int quarterInches)
{
    m_file.writeInteger(sectionOf(Heading::BillTo), kTabPosition, quarterInches);
}

int LayoutSettings::shipToTabPosition() const
{
    return m_file.readInteger(sectionOf(Heading::ShipTo), kTabPosition,
                              defaultFor(m_reader, 0, {{InvoiceForm, 19}}));
}

void LayoutSettings::setShipToTabPosition(int quarterInches)
{
    m_file.writeInteger(sectionOf(Heading::ShipTo), kTabPosition, quarterInches);
}

std::string_view LayoutSettings::widthSetName(WidthSet set)
{
    static constexpr std::array<Text, 3> names{"EvenFormatWidth", "OddFormatWidth",
                                               "CustomFormatWidth"};
    return names.at(static_cast<std::size_t>(set));
}

WidthSet LayoutSettings::widthType() const
{
    const std::string name = m_file.readString("InvoiceFormat", "WidthType", "");
    for (WidthSet set : {WidthSet::Even, WidthSet::Odd, WidthSet::Custom}) {
        if (name == widthSetName(set))
            return set;
    }
    return WidthSet::Even;
}

void LayoutSettings::setWidthType(WidthSet set)
{
    m_file.writeString("InvoiceFormat", "WidthType", widthSetName(set));
}

int LayoutSettings::maxLineItems() const
{
    return m_file.readInteger("InvoiceFormat", "MaxLineItems", 10);
}

void LayoutSettings::setMaxLineItems(int rows)
{
    m_file.writeInteger("InvoiceFormat", "MaxLineItems", rows);
}

int LayoutSettings::columnWidth(Heading column, WidthSet set) const
{
    // Qty, Part No., Product, Description, Unit Price, Discount, Total.
    static constexpr std::array<std::array<int, 7>, 3> widths{{
        {7, 10, 20, 39, 13, 0, 11},
        {7, 0, 27, 38, 14, 0, 14},
        {7, 0, 20, 39, 13, 10, 11},
    }};
    const int fallback = widths.at(static_cast<std::size_t>(set)).at(columnIndex(column));
    return m_file.readInteger(sectionOf(column), widthSetName(set), fallback);
}

void LayoutSettings::setColumnWidth(Heading column, WidthSet set, int percent)
{
    static_cast<void>(columnIndex(column)); // refuses headings without a column
    m_file.writeInteger(sectionOf(column), widthSetName(set), percent);
}

// Page, logo and printer

int LayoutSettings::topMargin() const
{
    return m_file.readInteger(kPageMargins, "Top", defaultFor(m_reader, 120, {{Customize, 185}}));
}

void LayoutSettings::setTopMargin(int margin)
{
    m_file.writeInteger(kPageMargins, "Top", margin);
}

bool LayoutSettings::hasBottomMargin(int format)
{
    return format >= 0 && static_cast<std::size_t>(format) < BottomMarginKeys.size();
}

int LayoutSettings::bottomMargin(int format) const
{
    if (!hasBottomMargin(format))
        return kInvoiceFormBottomMargin;
    return m_file.readInteger(kPageMargins, bottomMarginKey(format),
                              defaultFor(m_reader, kInvoiceFormBottomMargin, {{Customize, 100}}));
}

void LayoutSettings::setBottomMargin(int format, int margin)
{
    m_file.writeInteger(kPageMargins, bottomMarginKey(format), margin);
}

int LayoutSettings::currentFormat() const
{
    return m_file.readInteger(kPageMargins, "CurrentFormat", 0);
}

void LayoutSettings::setCurrentFormat(int format)
{
    m_file.writeInteger("Report", "Format", format);
    m_file.writeInteger(kPageMargins, "CurrentFormat", format);
}

std::string LayoutSettings::logoName() const
{
    return m_file.readString(kLogo, "Name", "logo.bmp");
}

void LayoutSettings::setLogoName(std::string_view fileName)
{
    m_file.writeString(kLogo, "Name", fileName);
}

int LayoutSettings::logoLeft() const
{
    return m_file.readInteger(kLogo, "Left", 0);
}

void LayoutSettings::setLogoLeft(int position)
{
    m_file.writeInteger(kLogo, "Left", position);
}

int LayoutSettings::logoTop() const
{
    return m_file.readInteger(kLogo, "Top", 0);
}

void LayoutSettings::setLogoTop(int position)
{
    m_file.writeInteger(kLogo, "Top", position);
}

bool LayoutSettings::logoOnInvoice() const
{
    return m_file.readBool(kLogo, "ShowOnInvoice", true);
}

void LayoutSettings::setLogoOnInvoice(bool show)
{
    m_file.writeBool(kLogo, "ShowOnInvoice", show);
}

bool LayoutSettings::logoOnEnvelope() const
{
    return m_file.readBool(kLogo, "ShowOnEnvelope", true);
}

void LayoutSettings::setLogoOnEnvelope(bool show)
{
    m_file.writeBool(kLogo, "ShowOnEnvelope", show);
}

int LayoutSettings::printerDpi() const
{
    return printerDpiOr(600);
}

int LayoutSettings::printerDpiOr(int printerResolution) const
{
    return m_file.readInteger(kPrinter, "DPI", printerResolution);
}

void LayoutSettings::setPrinterDpi(int dpi)
{
    m_file.writeInteger(kPrinter, "DPI", dpi);
}

std::string LayoutSettings::printerDpiText() const
{
    return m_file.readString(kPrinter, "DPI", "600");
}

void LayoutSettings::setPrinterDpiText(std::string_view dpi)
{
    m_file.writeString(kPrinter, "DPI", dpi);
}

bool LayoutSettings::printerA4() const
{
    return m_file.readBool(kPrinter, "A4", false);
}

void LayoutSettings::setPrinterA4(bool a4)
{
    m_file.writeBool(kPrinter, "A4", a4);
}

bool LayoutSettings::printerManuallySet() const
{
    return m_file.readBool(kPrinter, "ManuallySet", false);
}

void LayoutSettings::setPrinterManuallySet(bool manual)
{
    m_file.writeBool(kPrinter, "ManuallySet", manual);
}

// Suppression

bool LayoutSettings::suppressed(SuppressedItem item) const
{
    const bool fallback = item == SuppressedItem::CustomerID
                              ? defaultFor(m_reader, false, {{InvoiceForm, true}})
                              : false;
    return m_file.readBool("Suppression", keyOf(item), fallback);
}

void LayoutSettings::setSuppressed(SuppressedItem item, bool suppress)
{
    m_file.writeBool("Suppression", keyOf(item), suppress);
}

// Envelope

bool LayoutSettings::envelopeToBillingAddress() const
{
    return m_file.readBool(kEnvelope, "UseBillingAddress", true);
}

void LayoutSettings::setEnvelopeToBillingAddress(bool billing)
{
    m_file.writeBool(kEnvelope, "UseBillingAddress", billing);
}

bool LayoutSettings::envelopeContactName() const
{
    return m_file.readBool(kEnvelope, "ContactName", true);
}

void LayoutSettings::setEnvelopeContactName(bool print)
{
    m_file.writeBool(kEnvelope, "ContactName", print);
}

bool LayoutSettings::envelopeAddressLine(int line) const
{
    return m_file.readBool(kEnvelope, addressLineKey(line), true);
}

void LayoutSettings::setEnvelopeAddressLine(int line, bool print)
{
    m_file.writeBool(kEnvelope, addressLineKey(line), print);
}

int LayoutSettings::envelopeAddressTop() const
{
    return m_file.readInteger(kEnvelope, "CustomerAddrTopPos",
                              defaultFor(m_reader, 5, {{Customize, 10}}));
}

void LayoutSettings::setEnvelopeAddressTop(int lines)
{
    m_file.writeInteger(kEnvelope, "CustomerAddrTopPos", lines);
}

int LayoutSettings::envelopeAddressLeft() const
{
    return m_file.readInteger(kEnvelope, "CustomerAddrLeftPos", 50);
}

void LayoutSettings::setEnvelopeAddressLeft(int percent)
{
    m_file.writeInteger(kEnvelope, "CustomerAddrLeftPos", percent);
}

// Reprint

std::string LayoutSettings::reprintNotice() const
{
    return m_file.readString(kReprint, "Notice", "");
}

void LayoutSettings::setReprintNotice(std::string_view text)
{
    m_file.writeString(kReprint, "Notice", text);
}

std::string LayoutSettings::reprintMessage() const
{
    return m_file.readString(kReprint, "Message", "");
}

void LayoutSettings::setReprintMessage(std::string_view text)
{
    m_file.writeString(kReprint, "Message", text);
}

std::string LayoutSettings::reprintTerms() const
{
    return m_file.readString(kReprint, "Terms", "");
}

void LayoutSettings::setReprintTerms(std::string_view text)
{
    m_file.writeString(kReprint, "Terms", text);
}

void LayoutSettings::clearReprintTexts()
{
    setReprintNotice("");
    setReprintMessage("");
    setReprintTerms("");
}

bool LayoutSettings::purchaseOrderCaption() const
{
    return m_file.readBool("Special", "PurchaseOrder", false);
}

} // namespace bexa
