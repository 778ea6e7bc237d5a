/*
 * Checks the settings read from and written to the program's ini file. A catalogue is built from
 * an IniFile and a SettingsReader, and the reader decides which default stands in for a missing
 * key. The large table pairs a reader and a getter with the default expected from them, and one
 * test runs through all its rows. The others check that stored values win over defaults, that
 * setters reach the file, and that numbers without a key are refused. Each test makes its
 * RecordTestFolder first, so its ini file lies in a folder of its own.
 */
#include "records/SettingsCatalogue.h"

#include "records/tests/RecordTestFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace bexa {
namespace {

using enum SettingsReader;
using Getter = std::function<std::string(const SettingsCatalogue&)>;

// Gives a bool the same "1" or "0" that the table uses, so flags can be compared as text like the
// other settings.
std::string flag(bool value)
{
    return value ? "1" : "0";
}

// One row of the table: the getter is called on a catalogue opened for this reader, with the key
// missing from the file. Numbers and flags are turned into text so that all rows share one type,
// and the first member names the row when it fails.
struct DefaultCase {
    const char* what;
    SettingsReader reader;
    Getter get;
    std::string expected;
};

// Turns a member function without arguments into a Getter. The member pointer is copied into the
// lambda, and the catalogue is supplied later by the test, so the table can be built before a
// catalogue exists.
Getter text(std::string (SettingsCatalogue::*getter)() const)
{
    return [getter](const SettingsCatalogue& s) { return (s.*getter)(); };
}

// Two overloads are needed because a pointer to a member returning int does not convert to one
// returning long long. The compiler picks the overload from the getter's return type, so a row
// reads the same for either.
Getter number(int (SettingsCatalogue::*getter)() const)
{
    return [getter](const SettingsCatalogue& s) { return std::to_string((s.*getter)()); };
}

Getter number(long long (SettingsCatalogue::*getter)() const)
{
    return [getter](const SettingsCatalogue& s) { return std::to_string((s.*getter)()); };
}

// Goes through flag, so a row for a bool expects "1" or "0" and not "true" or "false".
Getter boolean(bool (SettingsCatalogue::*getter)() const)
{
    return [getter](const SettingsCatalogue& s) { return flag((s.*getter)()); };
}

// This helper and the two after it bind an enum value in place of a member pointer, because
// headerText, headingText and translation take an argument. Rows whose getter takes a number or a
// string, such as taxName(1), write their lambda out in the table.
Getter header(HeaderLine line)
{
    return [line](const SettingsCatalogue& s) { return s.headerText(line); };
}

Getter heading(Heading h)
{
    return [h](const SettingsCatalogue& s) { return s.headingText(h); };
}

Getter translated(TranslatedWord word)
{
    return [word](const SettingsCatalogue& s) { return s.translation(word); };
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<DefaultCase>& defaultCases()
{
    using S = SettingsCatalogue;
    // Many settings appear with several readers because their defaults differ. A missing company
    // name reads "My Company Name Here" for Options and Setup, "My Company" for Wizard and empty
    // for Customize; the last invoice number is 101 for Wizard and Mailer but 1 for Options and
    // Setup. Text and number getters can differ too: Setup gets "000" from lastInvoiceText and 1
    // from lastInvoiceNumber. Rows that expect the same from two readers hold that agreement in
    // place. When a default changes, change the row of each reader it applies to.
    static const std::vector<DefaultCase> cases{
        {"company, options", Options, header(HeaderLine::Company), "My Company Name Here"},
        {"company, setup", Setup, header(HeaderLine::Company), "My Company Name Here"},
        {"company, wizard", Wizard, header(HeaderLine::Company), "My Company"},
        {"company, customize", Customize, header(HeaderLine::Company), ""},
        {"address 1, setup", Setup, header(HeaderLine::Address1), "My Street Address"},
        {"address 3, options", Options, header(HeaderLine::Address3), "My City, State, Postal Code"},
        {"address 4, setup", Setup, header(HeaderLine::Address4), "Phone: 000-555-00000"},
        {"address 5, options", Options, header(HeaderLine::Address5), "www.example.com"},
        {"address 1, wizard", Wizard, header(HeaderLine::Address1), "111 Main Street"},
        {"address 4, wizard", Wizard, header(HeaderLine::Address4), "41000"},
        {"address 5, wizard", Wizard, header(HeaderLine::Address5), "USA"},
        {"address 2, customize", Customize, header(HeaderLine::Address2), ""},
        {"company modified", Toolbar, boolean(&S::companyModified), "0"},
        {"show credits, invoice form", InvoiceForm, boolean(&S::showCredits), "1"},
        {"show credits, mailer", Mailer, boolean(&S::showCredits), "1"},
        {"show credits, options", Options, boolean(&S::showCredits), "0"},
        {"show credits, setup", Setup, boolean(&S::showCredits), "0"},
        {"show tax 1, invoice form", InvoiceForm, boolean(&S::showTax1), "0"},
        {"show tax 2, mailer", Mailer, boolean(&S::showTax2), "0"},
        {"show shipping, invoice form", InvoiceForm, boolean(&S::showShipping), "0"},
        {"notation", Wizard, text(&S::notation), "Please Visit our web site at www.example.com"},
        {"report format", InvoiceForm, number(&S::reportFormat), "0"},
        {"zoom", InvoiceForm, number(&S::zoom), "100"},
        {"zoom increment", InvoiceForm, number(&S::zoomIncrement), "10"},
        {"statement", Wizard, text(&S::statementMessage), "We appreciate your business!"},
        {"tax 1 name", Mailer, [](const S& s) { return s.taxName(1); }, "Tax 1"},
        {"tax 2 name", DataEditor, [](const S& s) { return s.taxName(2); }, "Tax 2"},
        {"customer alias", InvoiceForm, text(&S::customerAlias), "Customer"},
        {"shipped alias", InvoiceForm, text(&S::shippedAlias), "Shipped"},
        {"terms alias", Options, text(&S::termsAlias), "Terms"},
        {"translate account", InvoiceForm, translated(TranslatedWord::Account), "Account"},
        {"translate subtotal", Options, translated(TranslatedWord::Subtotal), "Subtotal"},
        {"translate total", InvoiceForm, translated(TranslatedWord::Total), "Total Due"},
        {"translate total, options", Options, translated(TranslatedWord::Total), "Total Due"},
        {"translate terms, options", Options, translated(TranslatedWord::Terms), "Terms"},
        {"translate terms, invoice form", InvoiceForm, translated(TranslatedWord::Terms), ""},
        {"qty heading, invoice form", InvoiceForm, heading(Heading::Qty), "Qty"},
        {"qty heading, wizard grid", Wizard, heading(Heading::Qty), "Quantity"},
        {"part heading, setup", Setup, heading(Heading::PartNumber), "Part No."},
        {"part heading, wizard grid", Wizard, heading(Heading::PartNumber), "Product ID"},
        {"part heading, CSV", DataEditor, heading(Heading::PartNumber), "Product ID"},
        {"product heading, options", Options, heading(Heading::ProductName), "Product"},
        {"product heading, CSV", DataEditor, heading(Heading::ProductName), "Product Name"},
        {"description heading, wizard", Wizard, heading(Heading::Description), "Description"},
        {"unit cost heading, options", Options, heading(Heading::UnitCost), "Unit Price"},
        {"unit cost heading, wizard grid", Wizard, heading(Heading::UnitCost), "Unit Cost"},
        {"total heading", InvoiceForm, heading(Heading::Total), "Total"},
        {"discount heading", InvoiceForm, heading(Heading::Discount), "Discount"},
        {"bill to heading, mailer", Mailer, heading(Heading::BillTo), "Bill To"},
        {"bill to heading, customize", Customize, heading(Heading::BillTo), "Bill To"},
        {"ship to heading, invoice form", InvoiceForm, heading(Heading::ShipTo), "Ship To"},
        {"ship to heading, mailer", Mailer, heading(Heading::ShipTo), "Ship To"},
        {"ship to heading, customize", Customize, heading(Heading::ShipTo), "Ship To"},
        {"date format", Viewer, text(&S::dateFormat), "mmm dd, yyyy"},
        {"unit cost decimals", InvoiceForm, number(&S::unitCostDecimals), "2"},
        {"customer ID format", InvoiceForm, number(&S::customerIdFormat), "0"},
        {"serial invoices", Wizard, boolean(&S::serialInvoices), "0"},
        {"starting number, wizard", Wizard, number(&S::startingInvoiceNumber), "101"},
        {"starting number, mailer", Mailer, number(&S::startingInvoiceNumber), "101"},
        {"starting text, options", Options, text(&S::startingInvoiceText), "000"},
        {"last number, wizard", Wizard, number(&S::lastInvoiceNumber), "101"},
        {"last number, mailer", Mailer, number(&S::lastInvoiceNumber), "101"},
        {"last number, options", Options, number(&S::lastInvoiceNumber), "1"},
        {"last number, setup", Setup, number(&S::lastInvoiceNumber), "1"},
        {"last text, setup", Setup, text(&S::lastInvoiceText), "000"},
        {"region", Wizard, text(&S::region), "USA"},
        {"business type", Options, number(&S::businessType), "0"},
        {"step 6 replaced", Wizard, [](const S& s) { return std::to_string(s.replacedStep(6)); }, "0"},
        {"instructions", Instructions, boolean(&S::showInstructions), "1"},
        {"defaults modified", Wizard, boolean(&S::defaultsModified), "0"},
        {"new statement", Wizard, text(&S::newStatementTitle), "New Invoice"},
        {"invoice type", Wizard, text(&S::defaultInvoiceType), "INVOICE"},
        {"terms", Wizard, text(&S::defaultTerms), "DUE ON RECEIPT"},
        {"carrier", Setup, text(&S::defaultCarrier), "FEDERAL EXPRESS"},
        {"ship cost", Wizard, text(&S::defaultShipCost), "0.00"},
        {"deposit, wizard", Wizard, text(&S::defaultDepositText), "0"},
        {"deposit, options", Options, number(&S::defaultDeposit), "0"},
        {"label step 1", Wizard, [](const S& s) { return s.labelOnTop(1); },
         "Customer Data filename (must have 'bwc' extension.):"},
        {"label step 2", Wizard, [](const S& s) { return s.labelOnTop(2); },
         "Product or Service Data filename (must have 'bwp' extension.):"},
        {"label step 3", Wizard, [](const S& s) { return s.labelOnTop(3); },
         "Name of the person who purchased the product or service:"},
        {"label step 4", Wizard, [](const S& s) { return s.labelOnTop(4); },
         "Name of the dept or person to bill for the product or service:"},
        {"customer file", Wizard, text(&S::customerFile), ""},
        {"product file", Wizard, text(&S::productFile), ""},
        {"shipping charge", Wizard, [](const S& s) { return s.shippingCharge("UPS GROUND"); }, "0.00"},
        {"auto load, mailer options", MailerOptions, boolean(&S::mailerAutoLoad), "0"},
        {"auto load, mailer", Mailer, boolean(&S::mailerAutoLoad), "0"},
        {"auto load, digest", MailerDigest, boolean(&S::mailerAutoLoad), "1"},
        {"print preview", Mailer, boolean(&S::mailerPrintPreview), "0"},
        {"status bar, main window", Mailer, boolean(&S::mailerStatusBar), "1"},
        {"status bar, options", MailerOptions, boolean(&S::mailerStatusBar), "0"},
        {"tool bar, main window", Mailer, boolean(&S::mailerToolBar), "1"},
        {"tool bar, options", MailerOptions, boolean(&S::mailerToolBar), "0"},
        {"show ship to", Mailer, boolean(&S::mailerShowShipTo), "1"},
        {"statement dates", MailerOptions, boolean(&S::calcStatementDates), "0"},
        {"open last", Mailer, boolean(&S::openLast), "0"},
        {"hand-off file", Mailer, text(&S::handOffFileName), ""},
        {"hand-off number", Mailer, text(&S::handOffInvoiceNumber), ""},
        {"toolbar on top", Toolbar, boolean(&S::toolbarStaysOnTop), "1"},
    };
    return cases;
}

TEST(SettingsCatalogue, EachReaderAppliesItsOwnDefaultToAMissingKey)
{
    RecordTestFolder folder;
    // A file with other content: the keys looked up are missing, not the file.
    folder.write("bexawiz.ini", "[Other]\r\nKey=1\r\n");
    for (const DefaultCase& c : defaultCases()) {
        // The reader is given at construction, so each row opens a catalogue of its own. EXPECT
        // lets the loop go on after a failure, and one run lists all rows that are off.
        const SettingsCatalogue settings(IniFile(SettingsCatalogue::defaultFileName()), c.reader);
        EXPECT_EQ(c.get(settings), c.expected) << c.what;
    }
    // A file that does not exist gives the same defaults as a file without the key, and no
    // exception.
    const SettingsCatalogue absent(IniFile(folder.file("missing.ini")), Options);
    EXPECT_EQ(absent.headerText(HeaderLine::Company), "My Company Name Here");
}

TEST(SettingsCatalogue, StoredValuesWinForEveryReaderWhateverTheCase)
{
    RecordTestFolder folder;
    // Section and key names are written in mixed case on purpose, since lookups must not depend on
    // it. The byte E9 is a single character above the ASCII range and must come back unchanged,
    // without any conversion to UTF-8. "0x10" tests hexadecimal numbers, and "abc" a value that is
    // no number at all.
    folder.write("bexawiz.ini", "[company]\r\nvalue=Acme \xE9tudes\r\n[REPORT]\r\nshowcredits=0\r\n"
                                "[Formats]\r\nLastInvoice=0x10\r\nUnitCost=abc\r\n");
    // Setup needs its full name here: the test body is a member of a class derived from
    // testing::Test, which declares a member called Setup that hides the enumerator. The table
    // above is built in a free function and can use the short name.
    for (SettingsReader reader : {Wizard, Options, SettingsReader::Setup, Customize}) {
        const SettingsCatalogue settings(IniFile(folder.file("bexawiz.ini")), reader);
        EXPECT_EQ(settings.headerText(HeaderLine::Company), "Acme \xE9tudes");
        EXPECT_FALSE(settings.showCredits());
        // Hexadecimal 10 is 16. The stored value replaces the readers' differing defaults, such as
        // 101 for Wizard and 1 for Options.
        EXPECT_EQ(settings.lastInvoiceNumber(), 16);
        EXPECT_EQ(settings.unitCostDecimals(), 2) << "a value that does not convert";
    }
}

TEST(SettingsCatalogue, ReplacedStepsStoreTheirNumberAndReadAsFlags)
{
    RecordTestFolder folder;
    SettingsCatalogue settings(IniFile(folder.file("bexawiz.ini")), Options);
    // A replaced step is stored as its own number and not as 1, so step 6 writes "6"; a step that
    // is not replaced writes "0".
    settings.setStepReplaced(6, true);
    settings.setStepReplaced(7, false);
    // Read through a new IniFile, which shows that the setter has already written to the file and
    // needs no separate save.
    EXPECT_EQ(IniFile(folder.file("bexawiz.ini")).readString("Default", "cbStep6", ""), "6");
    EXPECT_EQ(IniFile(folder.file("bexawiz.ini")).readString("Default", "cbStep7", ""), "0");

    // Written past the catalogue, as a file that holds a plain 1 for a step in place of the step's
    // number.
    IniFile(folder.file("bexawiz.ini")).writeString("Default", "cbStep8", "1");
    const SettingsCatalogue wizard(IniFile(folder.file("bexawiz.ini")), Wizard);
    // replacedStep returns the stored number as it is, so step 6 gives 6 and step 8 gives 1.
    // isStepReplaced reduces it to zero or not zero, which makes both forms count as replaced.
    EXPECT_EQ(wizard.replacedStep(6), 6);
    EXPECT_EQ(wizard.replacedStep(8), 1);
    // This catalogue was opened before cbStep8 was written and still sees it.
    EXPECT_TRUE(settings.isStepReplaced(8)) << "any non-zero value is checked";
    EXPECT_FALSE(settings.isStepReplaced(7));
}

TEST(SettingsCatalogue, GettersReadWhatSettersWrote)
{
    RecordTestFolder folder;
    SettingsCatalogue s(IniFile(folder.file("bexawiz.ini")), Wizard);
    // Bytes above the ASCII range must survive writing as well as reading.
    s.setHeaderText(HeaderLine::Address2, "Suite \x80\xFF");
    s.setTaxName(2, "VAT");
    s.setTranslation(TranslatedWord::Estimate, "Devis");
    s.setHeadingText(Heading::Discount, "Rabatt");
    s.setLabelOnTop(4, "Bill whom?");
    // The carrier's name is part of the lookup and is read back below in lower case, so the match
    // must ignore case.
    s.setShippingCharge("UPS GROUND", "12.50");
    // The number is set as text and stored once; the number getter gives 205 and the text getter
    // "205" from the same value. The deposit is likewise set as text and read back as the number
    // 25.
    s.setLastInvoice("205");
    s.setDefaultDeposit("25");
    s.setMailerAutoLoad(true);
    s.setHandOffFileName("06-1999.bwl");
    EXPECT_EQ(s.headerText(HeaderLine::Address2), "Suite \x80\xFF");
    EXPECT_EQ(s.taxName(2), "VAT");
    EXPECT_EQ(s.translation(TranslatedWord::Estimate), "Devis");
    EXPECT_EQ(s.headingText(Heading::Discount), "Rabatt");
    EXPECT_EQ(s.labelOnTop(4), "Bill whom?");
    EXPECT_EQ(s.shippingCharge("ups ground"), "12.50");
    EXPECT_EQ(s.lastInvoiceNumber(), 205);
    EXPECT_EQ(s.lastInvoiceText(), "205");
    EXPECT_EQ(s.defaultDeposit(), 25);
    EXPECT_TRUE(s.mailerAutoLoad());
    EXPECT_EQ(s.handOffFileName(), "06-1999.bwl");
}

// A tax, label or step number selects a key, so a number without a key must throw and not read or
// create a stray one. Taxes run from 1 to 2 and labels from 1 to 4. For steps, 3 and 10 are
// refused, while 6, 7 and 8 are accepted in the tests above.
TEST(SettingsCatalogue, NumbersOutsideTheirKeysAreRefused)
{
    RecordTestFolder folder;
    SettingsCatalogue s(IniFile(folder.file("bexawiz.ini")), Options);
    EXPECT_THROW(s.taxName(3), std::out_of_range);
    EXPECT_THROW(s.labelOnTop(5), std::out_of_range);
    // Setters check the number just as getters do, here below the range.
    EXPECT_THROW(s.setLabelOnTop(0, "x"), std::out_of_range);
    EXPECT_THROW(s.setStepReplaced(3, true), std::out_of_range);
    EXPECT_THROW(s.replacedStep(10), std::out_of_range);
    // The refused setters threw before anything was written, and neither opening the catalogue nor
    // reading from it creates the file.
    EXPECT_FALSE(std::filesystem::exists(folder.file("bexawiz.ini")));
}

} // namespace
} // namespace bexa
