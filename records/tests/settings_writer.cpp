// Writes every setting once through the typed interfaces, for settings_oracle.py to read
// back with Python's configparser: usage settings_writer <bexawiz.ini>.

#include "records/BusinessTypePresets.h"
#include "records/LayoutSettings.h"
#include "records/SettingsCatalogue.h"

#include <exception>
#include <iostream>

using namespace bexa;

namespace {

// The values here are half of a pair: the oracle reads the same settings back, so a change to one
// needs the matching change there.
void writeCatalogue(const IniFile& file)
{
    // The preset comes before the single setters, so that for a setting both of them write, the
    // explicit value below is the one that remains.
    BusinessTypePresets::apply(file, BusinessType::PurchaseOrder, SettingsDialog::Setup);

    SettingsCatalogue s(file, SettingsReader::Options);
    // E9 and FC are single bytes, é and ü in Windows-1252, not UTF-8 sequences. A hex escape runs
    // on as long as hex digits follow, so the space and the l here are what end them.
    s.setHeaderText(HeaderLine::Company, "Caf\xE9 M\xFCller");
    s.setHeaderText(HeaderLine::Address5, "www.example.org");
    s.setCompanyModified(true);
    s.setShowCredits(true);
    s.setShowTax1(true);
    s.setShowTax2(false);
    s.setShowShipping(true);
    // Byte 80 is the euro sign in Windows-1252 but a control character in Latin-1, so this text
    // tells the two encodings apart. The space keeps the 5 out of the escape.
    s.setNotation("Thanks \x80 5");
    s.setZoom(70);
    s.setStatementMessage("Come again");
    s.setTaxName(1, "NY");
    s.setTaxName(2, "Discount");
    s.setCustomerAlias("Client");
    s.setShippedAlias("Shipping");
    s.setTermsAlias("Conditions");
    s.setTranslation(TranslatedWord::Total, "Total d\xFB");
    s.setTranslation(TranslatedWord::Subtotal, "Sous-total");
    s.setHeadingText(Heading::Discount, "Rabais");
    s.setDateFormat("dd.mm.yyyy");
    s.setUnitCostDecimals(4);
    s.setCustomerIdFormat(2);
    s.setSerialInvoices(true);
    s.setStartingInvoice("1000");
    s.setLastInvoice("1042");
    s.setRegion("Canada");
    // Step numbers go in out of order, and with both true and false, so the steps have to be kept
    // apart by number rather than by order of writing.
    s.setStepReplaced(1, true);
    s.setStepReplaced(9, true);
    s.setStepReplaced(4, false);
    s.setShowInstructions(false);
    s.setDefaultsModified(true);
    s.setDefaultInvoiceType("ESTIMATE");
    s.setDefaultTerms("NET 30");
    s.setDefaultCarrier("UPS GROUND");
    // Amounts are passed as text, so the trailing zero is part of the value.
    s.setDefaultShipCost("7.50");
    s.setDefaultDeposit("25");
    s.setCustomerFile("customers.bwc");
    s.setProductFile("/srv/data/products.bwp");
    s.setShippingCharge("UPS GROUND", "12.50");
    s.setPasswordOff(1);
    s.setMailerAutoLoad(true);
    s.setMailerPrintPreview(false);
    s.setMailerStatusBar(false);
    s.setMailerToolBar(true);
    s.setMailerShowShipTo(false);
    s.setCalcStatementDates(true);
    s.setOpenLast(true);
    s.setHandOffFileName("06-1999.bwl");
    s.setHandOffInvoiceNumber("1042");
    s.setToolbarStaysOnTop(false);
}

// Works on the same file as writeCatalogue but through the Customize reader instead of Options.
void writeLayout(const IniFile& file)
{
    LayoutSettings l(file, SettingsReader::Customize);
    l.setHeaderTabPosition(HeaderLine::Company, 90);
    l.setHeaderLineFeeds(HeaderLine::Address1, 2);
    l.setHeaderFont(HeaderLine::Address2, {"Times New Roman", 11, 4, 255});
    l.setHeaderOnInvoice(HeaderLine::Address3, false);
    l.setHeaderOnEnvelope(HeaderLine::Address4, 0);
    l.setSectionFont(TextSection::BillShip, {"Courier New", 11, 0, 0});
    l.setSectionFont(TextSection::LineItemHeader, {"Arial", 10, 1, 8421504});
    l.setBillToTabPosition(2);
    l.setShipToTabPosition(20);
    l.setWidthType(WidthSet::Custom);
    l.setMaxLineItems(12);
    // The three widths go to three different sets, although setWidthType above selects only
    // Custom; a set can be written without being the selected one.
    l.setColumnWidth(Heading::Qty, WidthSet::Even, 8);
    l.setColumnWidth(Heading::Discount, WidthSet::Custom, 9);
    l.setColumnWidth(Heading::Total, WidthSet::Odd, 15);
    l.setTopMargin(75);
    l.setBottomMargin(0, 150);
    l.setBottomMargin(5, 300);
    l.setCurrentFormat(6);
    l.setLogoName("logo.png");
    l.setLogoLeft(500);
    l.setLogoTop(25);
    l.setLogoOnInvoice(true);
    l.setLogoOnEnvelope(false);
    l.setPrinterDpi(300);
    l.setPrinterA4(true);
    l.setPrinterManuallySet(true);
    l.setSuppressed(SuppressedItem::InvoiceNumber, true);
    l.setSuppressed(SuppressedItem::ShippingMethod, false);
    l.setSuppressed(SuppressedItem::CustomerID, true);
    l.setSuppressed(SuppressedItem::PaymentTerms, false);
    l.setSuppressed(SuppressedItem::EnvelopeReturnAddress, true);
    l.setEnvelopeToBillingAddress(false);
    l.setEnvelopeContactName(false);
    l.setEnvelopeAddressLine(1, true);
    l.setEnvelopeAddressLine(6, false);
    l.setEnvelopeAddressTop(10);
    l.setEnvelopeAddressLeft(45);
    l.setReprintNotice("COPY");
    l.setReprintMessage("Second notice");
    // Two calls in a row for one setting: the later one decides what the oracle finds, so their
    // order matters.
    l.setReprintTerms("NET 10");
    l.setReprintTerms("");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: settings_writer <bexawiz.ini>\n";
        return 2;
    }
    try {
        // One IniFile serves both functions, which take it by const reference; const here does not
        // stop the setters from writing settings. An exception skips the calls still to come and
        // ends with 1, while a wrong argument count ends with 2.
        const IniFile file(argv[1]);
        writeCatalogue(file);
        writeLayout(file);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
