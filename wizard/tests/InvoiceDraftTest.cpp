/*
 * Checks the rules the invoice draft keeps while the wizard is filled in: types and their terms,
 * defaults from the settings, deposits, shipping costs, the bill-to address and the lengths of
 * filed texts. Each test gets a fresh draft over settings in its own test folder. Where a test
 * writes a setting, it does so before the draft call that reads it, and the results are read from
 * the draft or from the records it makes.
 */
#include "wizard/InvoiceDraft.h"
#include "wizard/tests/WizardTestFolder.h"

#include "records/TextList.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

// Builds a draft over the test folder's settings, with six document types and three terms. The
// terms leave out \"NONE\" so that a type needing it has to complete the list.
class InvoiceDraftTest : public testsupport::WizardTestFolder {
protected:
    void SetUp() override
    {
        // The folder has to be set up first, since the settings are taken from it.
        WizardTestFolder::SetUp();
        m_catalogue.emplace(settings());
        m_draft.emplace(*m_catalogue);
        m_draft->setDocumentTypes({"INVOICE", "ESTIMATE", "RECEIPT", "QUOTE", "STATEMENT", "NOT A BILL"});
        m_draft->setTermsList({"DUE ON RECEIPT", "NET 30", "PAID"});
    }
    InvoiceDraft& draft() { return *m_draft; }

private:
    // Declared before the draft, which is built on it, so that it is destroyed after the draft.
    std::optional<SettingsCatalogue> m_catalogue;
    std::optional<InvoiceDraft> m_draft;
};

// INVOICE finds its terms in the list, so no file is written. QUOTE needs \"NONE\", which is
// missing: it is added at the end, and that completed list is saved.
TEST_F(InvoiceDraftTest, TheTypeChoosesItsTermsAndSavesOnlyACompletedList)
{
    draft().selectDocumentType(0);
    EXPECT_EQ(draft().termsText(), "DUE ON RECEIPT");
    EXPECT_TRUE(draft().termsEnabled());
    EXPECT_FALSE(std::filesystem::exists(folder() / "dueItems.txt"));
    draft().selectDocumentType(3);
    EXPECT_EQ(draft().termsText(), "NONE");
    EXPECT_FALSE(draft().termsEnabled());
    EXPECT_EQ(TextList::read("dueItems.txt"),
              (std::vector<std::string>{"DUE ON RECEIPT", "NET 30", "PAID", "NONE"}));
}

// The settings file is changed underneath an existing draft, and applyDefaults picks the changes
// up. The argument decides the first type: false gives the region's name for an invoice, true
// gives \"PURCHASE ORDER\", even though the default type selected is then QUOTE.
TEST_F(InvoiceDraftTest, DefaultsApplyAfterTheRegionRenamesTheFirstType)
{
    IniFile file = ini();
    file.writeString("Formats", "Region", "Australia");
    file.writeString("DefaultValues", "DueItems", "NET 30");
    draft().applyDefaults(false);
    EXPECT_EQ(draft().documentType(), "TAX INVOICE");
    EXPECT_EQ(draft().termsText(), "NET 30");
    EXPECT_EQ(draft().documentTypes.back(), "OTHER");
    EXPECT_EQ(draft().depositKind, InvoiceDraft::DepositKind::Percentage);
    file.writeString("DefaultValues", "InvoiceType", "QUOTE");
    draft().applyDefaults(true);
    EXPECT_EQ(draft().documentTypes.front(), "PURCHASE ORDER");
    EXPECT_EQ(draft().documentType(), "QUOTE");
}

// Values out of range are moved to the nearer end and written with two decimals, while those in
// range keep their stored text. A percentage is filed as a negative number, which is how it is
// told from an amount: 10 percent is stored as -10, yet its credit against 100 is not negative.
TEST_F(InvoiceDraftTest, ADefaultDepositIsAPercentageFromZeroToAHundred)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"-5", "0.00"}, {"150", "100.00"}, {"0", "0"}, {"10", "10"}, {"12.5", "12.5"}};
    for (const auto& [stored, shown] : cases) {
        ini().writeString("DefaultValues", "Deposit", stored);
        draft().applyDefaults(false);
        EXPECT_EQ(draft().depositText, shown) << stored;
        EXPECT_LE(draft().storedCredit(), 0.0) << stored << ": a percentage is filed negative, never as an amount";
        EXPECT_GE(draft().credit().against(Money(100)).value(), 0.0L) << stored << ": never a surcharge";
    }
}

// The cost remembered for the carrier is used until the settings hold a default cost, which then
// takes its place.
TEST_F(InvoiceDraftTest, TheDefaultCarrierBringsItsRememberedCost)
{
    ini().writeString("Shipping", "FEDERAL EXPRESS", "12.00");
    draft().applyDefaults(false);
    EXPECT_EQ(draft().shipVia, "FEDERAL EXPRESS");
    EXPECT_EQ(draft().shippingText, "12.00");
    ini().writeString("DefaultValues", "ShipCost", "7.50");
    draft().applyDefaults(false);
    EXPECT_EQ(draft().shippingText, "7.50") << "a default cost of its own holds";
}

TEST_F(InvoiceDraftTest, AmountsBeyondWhatAnInvoiceTotalsDoNotFit)
{
    // The items are reset on each call, so one case leaves nothing behind for the next.
    const auto fits = [this](const char* quantity, const char* unitCost, const char* shipping) {
        draft().items.reset();
        draft().items.setRow(1, {"W-1", "Widget", "", quantity, unitCost, "8", "0", ""});
        draft().shippingText = shipping;
        return draft().amountsFit();
    };
    EXPECT_TRUE(fits("12", "4.50", "12.50"));
    // With 8 percent tax this comes to 20,520,000 and still fits, while 20,000,000 comes to
    // 21,600,000 and does not. The limit therefore applies to the total after tax, not to the
    // price.
    EXPECT_TRUE(fits("1", "19000000", "0"));
    EXPECT_FALSE(fits("99999999999", "1000", "0"));
    EXPECT_FALSE(fits("1", "20000000", "0")) << "the tax takes the total past the limit";
    EXPECT_FALSE(fits("1", "1", "99999999999"));
}

// RECEIPT is paid in full, so entering the credits shows a locked deposit of 100 percent, stored
// as -100. Going back to INVOICE must bring back both the kind and the text, here an amount of 25.
TEST_F(InvoiceDraftTest, LeavingPaidTermsGivesTheEarlierDepositBack)
{
    draft().selectDocumentType(0);
    draft().changeDepositKind(InvoiceDraft::DepositKind::Amount);
    // commitDeposit returns a value when it refuses the text, so false here means that 25 was
    // accepted.
    ASSERT_FALSE(draft().commitDeposit("25"));
    draft().selectDocumentType(2);
    draft().enterCredits();
    EXPECT_EQ(draft().depositText, "100");
    EXPECT_FALSE(draft().depositEnabled());
    EXPECT_EQ(draft().storedCredit(), -100.0);
    draft().selectDocumentType(0);
    EXPECT_EQ(draft().depositKind, InvoiceDraft::DepositKind::Amount);
    EXPECT_EQ(draft().depositText, "25");
    EXPECT_EQ(draft().storedCredit(), 25.0);
}

TEST_F(InvoiceDraftTest, DepositRules)
{
    struct Case {
        InvoiceDraft::DepositKind kind;
        std::string typed;
        bool refused;
        std::string shown;
        double credit;
    };
    using Kind = InvoiceDraft::DepositKind;
    // A percentage out of range is clamped and accepted, but an amount that is negative or too
    // large is refused and shown as 0.00. Text that is no number is refused and leaves the field
    // empty, and an empty amount simply counts as zero.
    const std::vector<Case> cases{
        {Kind::Percentage, "150", false, "100.00", -100},
        {Kind::Percentage, "-5", false, "0.00", 0},
        {Kind::Percentage, "12.5", false, "12.50", -12.5},
        {Kind::Percentage, "1e39", false, "100.00", -100}, // past any 6-byte real, still clamped
        {Kind::Amount, "40.25", false, "40.25", 40.25},
        {Kind::Amount, "1e39", true, "0.00", 0},
        {Kind::Amount, "-3", true, "0.00", 0},
        {Kind::Amount, "abc", true, "", 0},
        {Kind::Amount, "", false, "", 0},
    };
    for (const Case& c : cases) {
        // The cases share one draft, so the kind is set again before each.
        draft().changeDepositKind(c.kind);
        EXPECT_EQ(draft().commitDeposit(c.typed).has_value(), c.refused) << c.typed;
        EXPECT_EQ(draft().depositText, c.shown) << c.typed;
        EXPECT_EQ(draft().storedCredit(), c.credit) << c.typed;
        if (c.credit == 0) {
            // Comparing with 0 does not tell -0.0 from 0.0. Turning a zero percentage negative
            // could leave the sign behind, so it is checked separately.
            EXPECT_FALSE(std::signbit(draft().storedCredit())) << c.typed;
        }
    }
}

TEST_F(InvoiceDraftTest, ShippingIsRememberedOnlyForCarriersThatCanBeKeys)
{
    // The last four names would not survive as keys in an INI file: a leading blank, an equals
    // sign, a bracket or a line break would change how the line is read. Their cost is still
    // accepted for this invoice; it just is not remembered.
    for (const std::string carrier : {"UPS GROUND", " PADDED", "A=B", "[X]", "LINE\nBREAK"}) {
        draft().selectCarrier(carrier);
        EXPECT_FALSE(draft().editShipping("12.50", true)) << carrier;
    }
    draft().selectCarrier("UPS GROUND");
    EXPECT_EQ(draft().shippingText, "12.50");
    draft().selectCarrier(" PADDED");
    // Choosing the carrier again shows that nothing was kept for it, whereas UPS GROUND brought
    // back its 12.50.
    EXPECT_EQ(draft().shippingText, "0.00");
    EXPECT_EQ(ini().readSection("Shipping"), (std::vector<std::string>{"UPS GROUND"}));
    EXPECT_TRUE(draft().editShipping("x1", true).has_value());
    // An empty cost is accepted and counts as zero, unlike \"x1\" above, which is refused.
    EXPECT_FALSE(draft().editShipping("", true));
    EXPECT_EQ(draft().shippingCost(), Money());
}

// A carrier is kept whole as far as the overflow record holds it, and its cost is read and
// written under that one name, so the cost typed is offered again.
TEST_F(InvoiceDraftTest, ACarrierKeepsItsCostUnderTheNameItIsFiledBy)
{
    struct Case {
        std::string carrier;
        std::string kept;
        std::string logged;
    };
    // Forty letters exceed both limits: the draft and the overflow record keep 32, the invoice
    // header keeps 15. The 15 letters of \"UPS GROUND SAVE\" just fit the header, while \"USPS
    // PRIORITY MAIL\" loses its last three there.
    const std::string forty = "INTERNATIONAL EXPRESS FREIGHT CARRIER CO";
    const Case cases[] = {
        {"CANADIAN POSTS", "CANADIAN POSTS", "CANADIAN POSTS"},
        {"UPS GROUND SAVE", "UPS GROUND SAVE", "UPS GROUND SAVE"},
        {"USPS PRIORITY MAIL", "USPS PRIORITY MAIL", "USPS PRIORITY M"},
        {forty, forty.substr(0, 32), forty.substr(0, 15)},
    };
    draft().startItems();
    draft().numberText = "N1";
    // Notations this long call for an overflow record by themselves, so one exists below for the
    // short carrier names too.
    draft().notations = std::string(90, 'n');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carrier);
        draft().selectCarrier(c.carrier);
        EXPECT_EQ(draft().shipVia, c.kept);
        EXPECT_FALSE(draft().editShipping("9.50", true));
        EXPECT_EQ(ini().readString("Shipping", c.kept, ""), "9.50");
        // Another carrier in between sets the cost to 0.00, so the 9.50 seen after returning must
        // come from the settings and not from the draft.
        draft().selectCarrier("PICKUP");
        EXPECT_EQ(draft().shippingText, "0.00");
        draft().selectCarrier(c.carrier);
        EXPECT_EQ(draft().shippingText, "9.50");
        EXPECT_EQ(draft().headerRecord({}, now()).ShipVia, c.logged);
        EXPECT_EQ(draft().overflowRecord()->ShipVia, c.kept);
    }
    // The default carrier brings the same cost.
    ini().writeString("DefaultValues", "ShipItems", "USPS PRIORITY MAIL");
    draft().applyDefaults(false);
    EXPECT_EQ(draft().shipVia, "USPS PRIORITY MAIL");
    EXPECT_EQ(draft().shippingText, "9.50");
}

// The bill-to is the customer's own lines until the user changes it. Left as it was with \"First
// Co\", it follows the change to Bob. Once it has a name and a line of its own, a further change
// of customer leaves it alone. The name is kept apart from the lines given to leaveBillTo and
// comes first when they are joined.
TEST_F(InvoiceDraftTest, ACopiedBillToFollowsTheCustomer)
{
    draft().customerName = "Ann";
    draft().customerLines = {"Ann", "First Co"};
    draft().enterBillTo();
    draft().leaveBillTo({"First Co"});
    draft().customerName = "Bob";
    draft().customerLines = {"Bob", "Second Co"};
    draft().enterBillTo();
    EXPECT_EQ(draft().billToLines, (std::vector<std::string>{"Bob", "Second Co"}));
    draft().billToName = "Accounts";
    draft().leaveBillTo({"Second Co", "Billing Dept"});
    draft().customerLines = {"Cy", "Third Co"};
    draft().enterBillTo();
    EXPECT_EQ(draft().billToLines, (std::vector<std::string>{"Accounts", "Second Co", "Billing Dept"}));
}

TEST_F(InvoiceDraftTest, LongNotationsNeedAnOverflowRecord)
{
    draft().startItems();
    draft().numberText = "N1";
    // Seventy-five letters with two blanks on either side need no overflow record; one more letter
    // does.
    for (const auto& [length, overflow] : {std::pair{75, false}, std::pair{76, true}}) {
        draft().notations = "  " + std::string(static_cast<std::size_t>(length), 'n') + "  ";
        EXPECT_EQ(draft().overflowRecord().has_value(), overflow) << length;
    }
    // Of 300 letters the overflow record keeps 255 and the header 80, so the overflow record is
    // the one to read for long notations.
    draft().notations = std::string(300, 'x');
    EXPECT_EQ(draft().overflowRecord()->Notations.size(), 255u);
    EXPECT_EQ(draft().headerRecord({}, now()).Notations.size(), 80u);
}

} // namespace
} // namespace bexa
