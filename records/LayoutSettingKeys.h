#pragma once

#include "records/Setting.h"
#include "records/SettingsSections.h"

#include <string_view>

namespace bexa {

// Parts of the invoice with a font of their own; each is a section of bexawiz.ini.
enum class TextSection { BillShip, LineItems, Notations, Statement, NoAndDate, LineItemHeader };

std::string_view sectionOf(TextSection section);

// The three sets of column widths: formats I-1, I-3, I-5; I-2, I-4, I-6; I-7, I-8.
enum class WidthSet { Even, Odd, Custom };

// Items the user can leave off the print.
enum class SuppressedItem {
    InvoiceNumber,
    ShippingMethod,
    CustomerID,
    PaymentTerms,
    EnvelopeReturnAddress,
};

// The four keys of a font in its section: style is an index into the font-style table,
// color a Windows colour value (0 is black).
struct FontKeys {
    TextSetting name;
    IntegerSetting size;
    IntegerSetting style;
    IntegerSetting color;
};

} // namespace bexa

// The settings of bexawiz.ini that describe the printed invoice and envelope, each
// declared once with the default of every reader (the invoice form, the Customize dialog,
// the mailer, the Invoice Finished dialog). Positions and margins are in hundredths of an
// inch unless said otherwise.
namespace bexa::LayoutSettingKeys {

// The seller's header lines (their texts are general settings).
IntegerSetting headerTabPosition(HeaderLine line);
IntegerSetting headerLineFeeds(HeaderLine line);
FontKeys headerFont(HeaderLine line);
// 0 leaves the line off the invoice; 1 prints it at its tab position in its font; 2 or
// more prints it at the left margin in the font its section text reads.
IntegerSetting headerOnInvoice(HeaderLine line);
// 0 leaves the line off the envelope's return address; any other value prints it.
IntegerSetting headerOnEnvelope(HeaderLine line);

FontKeys sectionFont(TextSection section);

// Indents of the Bill To and Ship To blocks in quarter inches.
IntegerSetting billToTabPosition();
IntegerSetting shipToTabPosition();

std::string_view widthSetName(WidthSet set);
inline constexpr TextSetting widthType{{"InvoiceFormat", "WidthType"}, ""};
inline constexpr IntegerSetting maxLineItems{{"InvoiceFormat", "MaxLineItems"}, 10};
// Only the seven item columns have widths.
IntegerSetting columnWidth(Heading column, WidthSet set);

// Formats without a key of their own print with this bottom margin.
inline constexpr int invoiceFormBottomMargin = 185;
inline constexpr IntegerSetting topMargin{{"PageMargins", "Top"}, 120};
// Formats I-1 .. I-6 (0..5) only.
bool hasBottomMargin(int format);
IntegerSetting bottomMargin(int format);
// Invoice format 0..8 last chosen; written together with [Report] Format.
inline constexpr IntegerSetting currentFormat{{"PageMargins", "CurrentFormat"}, 0};

inline constexpr TextSetting logoName{{"Logo", "Name"}, "logo.bmp"};
inline constexpr IntegerSetting logoLeft{{"Logo", "Left"}, 0};
inline constexpr IntegerSetting logoTop{{"Logo", "Top"}, 0};
inline constexpr BoolSetting logoOnInvoice{{"Logo", "ShowOnInvoice"}, true};
inline constexpr BoolSetting logoOnEnvelope{{"Logo", "ShowOnEnvelope"}, true};

// The invoice form reads the resolution as a number, the Invoice Finished dialog as a
// text; the Customize dialog's default is the printer's own resolution.
inline constexpr SettingKey printerDpiKey{"Printer", "DPI"};
inline constexpr IntegerSetting printerDpi{printerDpiKey, 600};
inline constexpr TextSetting printerDpiText{printerDpiKey, "600"};
inline constexpr BoolSetting printerA4{{"Printer", "A4"}, false};
inline constexpr BoolSetting printerManuallySet{{"Printer", "ManuallySet"}, false};

BoolSetting suppressed(SuppressedItem item);

inline constexpr BoolSetting envelopeToBillingAddress{{"Envelope", "UseBillingAddress"}, true};
inline constexpr SettingKey envelopeContactNameKey{"Envelope", "ContactName"};
inline constexpr BoolSetting envelopeContactName{envelopeContactNameKey, true};
// Address lines 1 to 6 of the addressee, as the Customize dialog sets them.
BoolSetting envelopeAddressLine(int line);
// The switch of the addressee's line (0 the contact name, 1 to 6 the address lines) as
// the envelope reads it: 0 leaves the line off, 1 prints it in the addressee's font, 2 or
// more in the font of the Bill To and Ship To lines.
IntegerSetting envelopeLineSwitch(int line);
// Lines from the top to the address.
inline constexpr IntegerSetting envelopeAddressTop{{"Envelope", "CustomerAddrTopPos"}, 5};
// Percent of the page width from the left.
inline constexpr IntegerSetting envelopeAddressLeft{{"Envelope", "CustomerAddrLeftPos"}, 50};

inline constexpr TextSetting reprintNotice{{"Reprint", "Notice"}, ""};
inline constexpr TextSetting reprintMessage{{"Reprint", "Message"}, ""};
inline constexpr TextSetting reprintTerms{{"Reprint", "Terms"}, ""};

// The envelope window's caption names the ship-to line, title and number.
inline constexpr BoolSetting purchaseOrderCaption{{"Special", "PurchaseOrder"}, false};

} // namespace bexa::LayoutSettingKeys
