/*
 * These tests fix how LayoutSettings maps layout options to keys of an ini file and which default
 * applies when a key is absent. A LayoutSettings is built from an IniFile and a SettingsReader,
 * and the reader can change the default. Each test works on bexawiz.ini in its own
 * RecordTestFolder, either leaving it unwritten, preparing its text or filling it through the
 * setters. Some checks go through a separate IniFile on the same path, to see what is stored and
 * not only what the getters return.
 */
#include "records/LayoutSettings.h"

#include "records/tests/RecordTestFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace bexa {
namespace {

using enum SettingsReader;
using L = LayoutSettings;

// Each getter is wrapped to return int, so that flags, enum values and numbers can share one
// table. Settings that are strings do not fit it and are checked separately.
struct DefaultCase {
    const char* what;
    SettingsReader reader;
    std::function<int(const LayoutSettings&)> get;
    int expected;
};

// The table is a function-local static, built on the first call and returned by reference. Most
// defaults are the same for each reader tested, but the envelope flag of a header line is 1 for
// Customize and 2 for InvoiceForm. The resolution is 600 from printerDpi, while printerDpiOr
// returns the fallback its caller passes. Bottom margins are indexed from 0, so the I-1 row asks
// for bottomMargin(0).
const std::vector<DefaultCase>& defaultCases()
{
    static const std::vector<DefaultCase> cases{
        {"tab position", InvoiceForm, [](const L& l) { return l.headerTabPosition(HeaderLine::Address3); }, 0},
        {"line feeds, invoice form", InvoiceForm, [](const L& l) { return l.headerLineFeeds(HeaderLine::Company); }, 1},
        {"line feeds, mailer", Mailer, [](const L& l) { return l.headerLineFeeds(HeaderLine::Address1); }, 1},
        {"line feeds, customize", Customize, [](const L& l) { return l.headerLineFeeds(HeaderLine::Company); }, 1},
        {"line on invoice", InvoiceForm, [](const L& l) { return int(l.headerOnInvoice(HeaderLine::Address5)); }, 1},
        {"line on envelope, customize", Customize, [](const L& l) { return l.headerOnEnvelope(HeaderLine::Address2); }, 1},
        {"line on envelope, invoice form", InvoiceForm, [](const L& l) { return l.headerOnEnvelope(HeaderLine::Address2); }, 2},
        {"bill to indent", InvoiceForm, [](const L& l) { return l.billToTabPosition(); }, 0},
        {"ship to indent, invoice form", InvoiceForm, [](const L& l) { return l.shipToTabPosition(); }, 19},
        {"ship to indent, customize", Customize, [](const L& l) { return l.shipToTabPosition(); }, 19},
        {"width type, customize", Customize, [](const L& l) { return int(l.widthType()); }, int(WidthSet::Even)},
        {"rows per page", InvoiceForm, [](const L& l) { return l.maxLineItems(); }, 10},
        {"top margin, invoice form", InvoiceForm, [](const L& l) { return l.topMargin(); }, 120},
        {"top margin, customize", Customize, [](const L& l) { return l.topMargin(); }, 120},
        {"bottom I-1, invoice form", InvoiceForm, [](const L& l) { return l.bottomMargin(0); }, 185},
        {"bottom I-6, invoice form", InvoiceForm, [](const L& l) { return l.bottomMargin(5); }, 185},
        {"bottom I-1, customize", Customize, [](const L& l) { return l.bottomMargin(0); }, 185},
        {"bottom I-6, customize", Customize, [](const L& l) { return l.bottomMargin(5); }, 185},
        {"bottom I-7, invoice form", InvoiceForm, [](const L& l) { return l.bottomMargin(6); }, 185},
        {"bottom I-8, customize", Customize, [](const L& l) { return l.bottomMargin(7); }, 185},
        {"current format", Customize, [](const L& l) { return l.currentFormat(); }, 0},
        {"logo left", InvoiceForm, [](const L& l) { return l.logoLeft(); }, 0},
        {"logo top", Customize, [](const L& l) { return l.logoTop(); }, 0},
        {"logo on invoice", InvoiceForm, [](const L& l) { return int(l.logoOnInvoice()); }, 1},
        {"logo on envelope", InvoiceForm, [](const L& l) { return int(l.logoOnEnvelope()); }, 1},
        {"dpi, invoice form", InvoiceForm, [](const L& l) { return l.printerDpi(); }, 600},
        {"dpi, customize", Customize, [](const L& l) { return l.printerDpiOr(360); }, 360},
        {"A4", InvoiceForm, [](const L& l) { return int(l.printerA4()); }, 0},
        {"manually set", InvoiceForm, [](const L& l) { return int(l.printerManuallySet()); }, 0},
        {"no number", InvoiceForm, [](const L& l) { return int(l.suppressed(SuppressedItem::InvoiceNumber)); }, 0},
        {"no ship via", Customize, [](const L& l) { return int(l.suppressed(SuppressedItem::ShippingMethod)); }, 0},
        {"no customer ID, invoice form", InvoiceForm, [](const L& l) { return int(l.suppressed(SuppressedItem::CustomerID)); }, 1},
        {"no customer ID, customize", Customize, [](const L& l) { return int(l.suppressed(SuppressedItem::CustomerID)); }, 1},
        {"no terms", InvoiceForm, [](const L& l) { return int(l.suppressed(SuppressedItem::PaymentTerms)); }, 0},
        {"no return address", InvoiceForm, [](const L& l) { return int(l.suppressed(SuppressedItem::EnvelopeReturnAddress)); }, 0},
        {"envelope to billing", InvoiceForm, [](const L& l) { return int(l.envelopeToBillingAddress()); }, 1},
        {"envelope contact", InvoiceForm, [](const L& l) { return int(l.envelopeContactName()); }, 1},
        {"envelope line 1", Customize, [](const L& l) { return int(l.envelopeAddressLine(1)); }, 1},
        {"envelope line 6", InvoiceForm, [](const L& l) { return int(l.envelopeAddressLine(6)); }, 1},
        {"envelope top, invoice form", InvoiceForm, [](const L& l) { return l.envelopeAddressTop(); }, 5},
        {"envelope top, customize", Customize, [](const L& l) { return l.envelopeAddressTop(); }, 5},
        {"envelope left", InvoiceForm, [](const L& l) { return l.envelopeAddressLeft(); }, 50},
        {"purchase order caption", InvoiceForm, [](const L& l) { return int(l.purchaseOrderCaption()); }, 0},
    };
    return cases;
}

TEST(LayoutSettings, EachReaderAppliesItsOwnDefaultToAMissingKey)
{
    RecordTestFolder folder;
    // The file exists but holds one key that no row of the table expects a value from, so the
    // defaults must apply key by key and not just when the whole file is absent.
    folder.write("bexawiz.ini", "[Company]\r\nValue=Acme\r\n");
    for (const DefaultCase& c : defaultCases()) {
        // A new LayoutSettings is needed for each row because the reader is set at construction.
        const LayoutSettings layout(IniFile(folder.file("bexawiz.ini")), c.reader);
        EXPECT_EQ(c.get(layout), c.expected) << c.what;
    }
    // The string settings have defaults too: the reprint texts read as empty, and the resolution
    // as text has to agree with the 600 that printerDpi returns.
    const LayoutSettings form(IniFile(folder.file("bexawiz.ini")), InvoiceForm);
    EXPECT_EQ(form.logoName(), "logo.bmp");
    EXPECT_EQ(form.printerDpiText(), "600");
    EXPECT_EQ(form.reprintNotice(), "");
    EXPECT_EQ(form.reprintMessage(), "");
    EXPECT_EQ(form.reprintTerms(), "");
}

// Both readers must give the same font for a missing key, or the dialog would show something other
// than what is printed. The size depends on the section: header lines and the line item header use
// 12, and the other sections tested use 10.
TEST(LayoutSettings, FontDefaultsDependOnSectionAndTheDialogShowsWhatPrints)
{
    RecordTestFolder folder;
    const IniFile file(folder.file("bexawiz.ini"));
    const LayoutSettings form(file, InvoiceForm);
    const LayoutSettings customize(file, Customize);
    // The extra parentheses keep the braced FontSetting together; without them the preprocessor
    // would split it at its commas into several macro arguments.
    EXPECT_EQ(form.headerFont(HeaderLine::Company), (FontSetting{"Arial", 12, 0, 0}));
    EXPECT_EQ(customize.headerFont(HeaderLine::Address4), (FontSetting{"Arial", 12, 0, 0}));
    for (TextSection section : {TextSection::BillShip, TextSection::LineItems, TextSection::Notations,
                                TextSection::Statement, TextSection::NoAndDate}) {
        EXPECT_EQ(form.sectionFont(section), (FontSetting{"Arial", 10, 0, 0}));
        EXPECT_EQ(customize.sectionFont(section), (FontSetting{"Arial", 10, 0, 0}));
    }
    EXPECT_EQ(form.sectionFont(TextSection::LineItemHeader), (FontSetting{"Arial", 12, 0, 0}));
    EXPECT_EQ(customize.sectionFont(TextSection::LineItemHeader), (FontSetting{"Arial", 12, 0, 0}));
}

TEST(LayoutSettings, ColumnWidthDefaultsPerSet)
{
    RecordTestFolder folder;
    const LayoutSettings layout(IniFile(folder.file("bexawiz.ini")), InvoiceForm);
    const std::array<Heading, 7> columns{Heading::Qty,      Heading::PartNumber, Heading::ProductName,
                                         Heading::Description, Heading::UnitCost, Heading::Discount,
                                         Heading::Total};
    // The widths are in the order of the columns array, and each set adds up to 100. A width of 0
    // belongs to a column the set does not use: Even has no discount, Odd has neither part number
    // nor discount, and Custom has a discount but no part number. Changing one default means
    // adjusting another to keep the sum.
    const std::array<std::pair<WidthSet, std::array<int, 7>>, 3> expected{{
        {WidthSet::Even, {7, 10, 20, 39, 13, 0, 11}},
        {WidthSet::Odd, {7, 0, 27, 38, 14, 0, 14}},
        {WidthSet::Custom, {7, 0, 20, 39, 13, 10, 11}},
    }};
    for (const auto& [set, widths] : expected) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            EXPECT_EQ(layout.columnWidth(columns[i], set), widths[i])
                << LayoutSettings::widthSetName(set) << " column " << i;
    }
    // BillTo is a heading but not a line item column, so asking for its width throws instead of
    // returning 0, which would look like an unused column.
    EXPECT_THROW(layout.columnWidth(Heading::BillTo, WidthSet::Even), std::invalid_argument);
}

// Only some keys are present, and each is resolved by itself: a stored FontColor of 255 is
// combined with the default name and size. Key names count from 1 while the argument counts from
// 0, so Bottom3 is read by bottomMargin(2), and bottomMargin(3) still gives the default 185.
TEST(LayoutSettings, StoredValuesAreReadKeyByKey)
{
    RecordTestFolder folder;
    folder.write("bexawiz.ini",
                 "[LineItems]\r\nFontColor=255\r\n[InvoiceFormat]\r\nWidthType=OddFormatWidth\r\n"
                 "[editShipTo]\r\nTabPosition=20\r\n[PageMargins]\r\nBottom3=150\r\n");
    const LayoutSettings layout(IniFile(folder.file("bexawiz.ini")), InvoiceForm);
    EXPECT_EQ(layout.sectionFont(TextSection::LineItems), (FontSetting{"Arial", 10, 0, 255}));
    EXPECT_EQ(layout.widthType(), WidthSet::Odd);
    EXPECT_EQ(layout.shipToTabPosition(), 20);
    EXPECT_EQ(layout.bottomMargin(2), 150);
    EXPECT_EQ(layout.bottomMargin(3), 185);

    // The value is changed through another IniFile while layout already exists, so its getter has
    // to return the current content of the file and not something remembered from construction.
    IniFile(folder.file("bexawiz.ini")).writeString("InvoiceFormat", "WidthType", "Something");
    EXPECT_EQ(layout.widthType(), WidthSet::Even) << "an unknown set reads as the default";
}

// Only formats 0 to 5 have a key for the bottom margin. Reading a later format gives the default,
// as the table of defaults shows, but storing one throws, so a value that could never be read back
// is not dropped silently. Format 5 is the last that can be stored.
TEST(LayoutSettings, FormatsWithoutABottomMarginKeyCannotStoreOne)
{
    RecordTestFolder folder;
    LayoutSettings layout(IniFile(folder.file("bexawiz.ini")), Customize);
    for (int format = 0; format < 9; ++format)
        EXPECT_EQ(LayoutSettings::hasBottomMargin(format), format < 6) << format;
    EXPECT_THROW(layout.setBottomMargin(6, 100), std::invalid_argument);
    EXPECT_THROW(layout.setBottomMargin(-1, 100), std::invalid_argument);
    layout.setBottomMargin(5, 300);
    EXPECT_EQ(layout.bottomMargin(5), 300);
}

TEST(LayoutSettings, GettersReadWhatSettersWrote)
{
    RecordTestFolder folder;
    LayoutSettings layout(IniFile(folder.file("bexawiz.ini")), Customize);
    // No member of this font except the name's type matches the default of Arial, 12, 0, 0, so a
    // setter that left out one of the keys would be noticed when the font is compared.
    const FontSetting font{"Times New Roman", 14, 4, 0xFF0000};
    layout.setHeaderFont(HeaderLine::Address5, font);
    layout.setSectionFont(TextSection::NoAndDate, font);
    layout.setColumnWidth(Heading::Discount, WidthSet::Custom, 12);
    layout.setEnvelopeAddressLine(3, false);
    layout.setSuppressed(SuppressedItem::CustomerID, true);
    layout.setCurrentFormat(7);
    layout.setHeaderOnEnvelope(HeaderLine::Company, 0);
    EXPECT_EQ(layout.headerFont(HeaderLine::Address5), font);
    EXPECT_EQ(layout.sectionFont(TextSection::NoAndDate), font);
    EXPECT_EQ(layout.columnWidth(Heading::Discount, WidthSet::Custom), 12);
    EXPECT_FALSE(layout.envelopeAddressLine(3));
    EXPECT_TRUE(layout.envelopeAddressLine(4));
    EXPECT_TRUE(layout.suppressed(SuppressedItem::CustomerID));
    EXPECT_EQ(layout.currentFormat(), 7);
    // Reading the key directly fixes its section and name, which a matching getter and setter
    // could otherwise change together unnoticed. The fallback of -1 cannot be mistaken for the
    // stored 7.
    EXPECT_EQ(IniFile(folder.file("bexawiz.ini")).readInteger("Report", "Format", -1), 7);
    EXPECT_EQ(layout.headerOnEnvelope(HeaderLine::Company), 0);
    // Address lines are numbered from 1 to 6, so 7 is the first number past the end.
    EXPECT_THROW(layout.setEnvelopeAddressLine(7, true), std::out_of_range);
}

// Clearing has to leave the three keys in place with empty values. The getters return an empty
// string for a missing key as well, so they could not tell a cleared key from a deleted one; the
// test therefore looks at the file itself.
TEST(LayoutSettings, ANewInvoiceFormEmptiesTheReprintTexts)
{
    RecordTestFolder folder;
    LayoutSettings customize(IniFile(folder.file("bexawiz.ini")), Customize);
    customize.setReprintNotice("COPY");
    customize.setReprintMessage("Second notice");
    customize.setReprintTerms("NET 10");
    // The texts are written by one reader and cleared by another, which works only if both use the
    // same keys.
    LayoutSettings(IniFile(folder.file("bexawiz.ini")), InvoiceForm).clearReprintTexts();
    const IniFile file(folder.file("bexawiz.ini"));
    for (const char* key : {"Notice", "Message", "Terms"}) {
        EXPECT_TRUE(file.valueExists("Reprint", key)) << key;
        // The fallback "missing" appears only if the key is not found, so an empty result means
        // that an empty value was stored.
        EXPECT_EQ(file.readString("Reprint", key, "missing"), "") << key;
    }
}

} // namespace
} // namespace bexa
