/*
 * Checks the text of a mailed invoice: first the whole example body, then chosen lines for
 * amounts, taxes, credits, addresses, carriers and quantities. The body tests start from
 * exampleInvoice(), change the fields in question and look through the lines that the renderer
 * returns. The fixture sets the US locale and a fixed clock before a test and releases the clock
 * after it. CostDecimals and PadBetween are called directly, without a body.
 */
#include "logs/LogModel.h"
#include "mailer/InvoiceBodyRenderer.h"
#include "mailer/MailerHelpers.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/LocaleInfo.h"
#include "tests/MoneyTable.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

// The separator is 55 characters wide, while the amounts below the items end at column 50.
const std::string rule(55, '_');

// tax1 is a percentage: item(1, 2, 1) is one piece at $2.00 with 1 % tax, which makes two cents.
InvoiceItemRecord item(long double quantity, long double unitCost, long double tax1 = 0)
{
    InvoiceItemRecord line;
    line.InvoiceNumber = "101";
    line.ProductID = "001";
    line.ProductName = "Widget";
    line.Description = "Blue widget";
    line.Quantity = quantity;
    line.UnitCost = unitCost;
    line.Tax1 = tax1;
    return line;
}

// The example invoice: a two-line bill-to block, one item, no ship-to block.
LoadedInvoice exampleInvoice()
{
    LoadedInvoice invoice;
    InvoiceRecord& record = invoice.record;
    record.InvoiceNumber = "101";
    record.Seller.Name = "Bexa Shop";
    record.Seller.Lines = {"1 Main Street", "Springfield", "IL 62701", "", "", ""};
    record.InvoiceType = "INVOICE";
    record.InvoiceDate = DateTime::encodeDate(1998, 12, 14);
    record.Notations = "Thank you";
    record.Terms = "NET 30";
    record.ShipVia = "UPS";
    record.StatementMessage = "We appreciate your business!";
    invoice.billToLines = {"Jane Doe", "jane@example.com"};
    invoice.lines = {item(2, 10)};
    return invoice;
}

// Turns the ship-to block off, so tests that want it must set showShipTo again or start from a
// plain RenderSettings.
RenderSettings exampleSettings()
{
    RenderSettings settings;
    settings.showShipTo = false;
    return settings;
}

class InvoiceBodyRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocaleInfo::setCurrent(LocaleInfo::us());
        // The clock stands six days after the example's invoice date, so the "Dec 14, 1998" in the
        // body can come from the record but not from the current day.
        Clock::setForTesting(DateTime::encodeDate(1998, 12, 20) + DateTime::encodeTime(10, 0, 0));
    }
    void TearDown() override { Clock::setForTesting(std::nullopt); }

    static std::vector<std::string> render(const LoadedInvoice& invoice, const RenderSettings& settings)
    {
        return InvoiceBodyRenderer(settings, {}).render(invoice).lines;
    }
};

TEST_F(InvoiceBodyRendererTest, ExampleBodyLineByLine)
{
    // The three empty seller lines leave no trace: the rule follows "IL 62701" directly. The
    // carrier list is empty in this test, so "UPS" appears just as the record has it.
    const std::vector<std::string> expected{
        "Bexa Shop", "1 Main Street", "Springfield", "IL 62701", rule, "", "INVOICE", "", "",
        "> Invoice No: 101             Dec 14, 1998", "", "", "{Thank you}", "", "", "Bill To",
        "Jane Doe", "jane@example.com", "", "", "> Invoice Terms: NET 30", "", "> Shipped Via: UPS", "", "",
        "Items Included in this Statement...", rule, "", "Quantity: 2", "Product ID: 001", "Product: Widget",
        "Description: Blue widget", "Unit Cost: $10.00", rule, "",
        "SubTotal:" + std::string(35, ' ') + "$20.00", "Credits:" + std::string(36, ' ') + "[$0.00]",
        "Total Due:" + std::string(34, ' ') + "$20.00", rule, "We appreciate your business!"};
    const RenderedBody body = InvoiceBodyRenderer(exampleSettings(), {}).render(exampleInvoice());
    EXPECT_EQ(body.lines, expected);
    EXPECT_EQ(body.companyName, "Bexa Shop");
    EXPECT_EQ(body.subject, "Invoice 101");
    // Name and address of the recipient match the two bill-to lines of the example.
    EXPECT_EQ(body.recipientName, "Jane Doe");
    EXPECT_EQ(body.recipientAddress, "jane@example.com");
    EXPECT_EQ(body.lines[35].size(), 50u);
    EXPECT_EQ(body.lines[36].size(), 51u);
}

TEST_F(InvoiceBodyRendererTest, CostDecimalsByUnitCost)
{
    // From a dollar up a cost has two decimals, and each tenth below adds one: 0.5 has three, 0.05
    // four. Zero and negative costs get seven, like the smallest cost in the table.
    const std::vector<std::pair<long double, int>> cases{
        {0.00005L, 7}, {0.0005L, 6}, {0.005L, 5}, {0.05L, 4}, {0.5L, 3}, {1, 2}, {1234.5L, 2}, {0, 7}, {-3, 7}};
    for (const auto& [cost, decimals] : cases)
        EXPECT_EQ(MailerHelpers::CostDecimals(cost), decimals) << static_cast<double>(cost);
}

TEST_F(InvoiceBodyRendererTest, ItemsAndTotalsTable)
{
    // Texts in present must equal a whole line, blanks included; texts in absent must not occur
    // inside any line.
    struct Case {
        const char* name;
        std::vector<InvoiceItemRecord> lines;
        double shipping;
        double credit;
        std::string type;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // A tax of 1 % on $0.40 is 0.4 cents and gets no line. A negative credit is a percentage: 100
    // + 5 tax + 10 shipping = 115, of which 10 % is 11.50, leaving 103.50. A credit of 25 against
    // a total of 10 turns the last line into an account balance of 15.00.
    const std::vector<Case> cases{
        {"zero quantity is neither shown nor summed", {item(0, 99), item(1.5L, 2)}, 0, 0, "INVOICE",
         {"Quantity: 1.5", "SubTotal:" + std::string(36, ' ') + "$3.00"}, {"Quantity: 0"}},
        {"five decimals for half a cent", {item(1, 0.005L)}, 0, 0, "INVOICE", {"Unit Cost: $0.00500"}, {}},
        {"small tax shows no line", {item(1, 0.4L, 1)}, 0, 0, "INVOICE", {}, {"Tax 1:"}},
        {"tax of two cents shows", {item(1, 2, 1)}, 0, 0, "INVOICE",
         {"Tax 1:" + std::string(39, ' ') + "$0.02"}, {}},
        {"shipping of a cent shows", {item(1, 1)}, 0.01, 0, "INVOICE", {"Shipping:" + std::string(36, ' ') + "$0.01"}, {}},
        {"percentage credit of the total with shipping and taxes", {item(1, 100, 5)}, 10, -10, "INVOICE",
         {"Credits (Dec 14, 1998):" + std::string(20, ' ') + "[$11.50]",
          "Total Due:" + std::string(33, ' ') + "$103.50"}, {}},
        {"credit above the total", {item(1, 10)}, 0, 25, "INVOICE",
         {"Account Balance:" + std::string(28, ' ') + "$15.00"}, {"Total Due:"}},
        {"estimate", {item(1, 10)}, 0, 0, "Estimate", {"Estimate:" + std::string(35, ' ') + "$10.00"}, {}},
        {"statement", {item(1, 10)}, 0, 0, "STATEMENT", {"Balance:" + std::string(36, ' ') + "$10.00"}, {}},
        {"tax invoice", {item(1, 10)}, 0, 0, "TAX INVOICE", {"Total Due:" + std::string(34, ' ') + "$10.00"}, {}},
    };
    for (const Case& c : cases) {
        LoadedInvoice invoice = exampleInvoice();
        invoice.lines = c.lines;
        invoice.record.ShippingCost = c.shipping;
        invoice.record.Credit = c.credit;
        // With a credit to show, this date appears in the label, as in "Credits (Dec 14, 1998):".
        invoice.record.CreditDate = DateTime::encodeDate(1998, 12, 14);
        invoice.record.InvoiceType = c.type;
        const std::vector<std::string> lines = render(invoice, exampleSettings());
        for (const std::string& line : c.present)
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << c.name << ": " << line;
        for (const std::string& text : c.absent) {
            for (const std::string& line : lines)
                EXPECT_EQ(line.find(text), std::string::npos) << c.name << ": " << line;
        }
    }
}

TEST_F(InvoiceBodyRendererTest, SellerGapsShipToAndCarrier)
{
    LoadedInvoice invoice = exampleInvoice();
    // "Fed" is the beginning of the second carrier in the list below, and the body shows that
    // carrier's full name in capitals.
    invoice.record.ShipVia = "Fed";
    invoice.shipToLines = {"Ship Here", "9 Dock Lane"};
    // These are the plain defaults, not exampleSettings(), since this test needs the ship-to
    // block.
    RenderSettings settings;
    settings.headerLineFeeds[3] = 2; // third address line, which is set
    settings.headerLineFeeds[4] = 2; // fourth, which is empty
    const std::vector<std::string> lines =
        InvoiceBodyRenderer(settings, {"UPS Ground", "Federal Express"}).render(invoice).lines;
    // Taken together, the two line feed settings leave exactly one blank line between the address
    // and the rule.
    const std::vector<std::string> head(lines.begin(), lines.begin() + 6);
    EXPECT_EQ(head, (std::vector<std::string>{"Bexa Shop", "1 Main Street", "Springfield", "IL 62701", "", rule}));
    const std::vector<std::string> expectedShipTo{"Ship To", "Ship Here", "9 Dock Lane", ""};
    // std::search wants the four lines next to each other and in this order, which separate finds
    // would not show.
    EXPECT_NE(std::search(lines.begin(), lines.end(), expectedShipTo.begin(), expectedShipTo.end()), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "> Shipped Via: FEDERAL EXPRESS"), lines.end());
}

TEST_F(InvoiceBodyRendererTest, ProgressIsToldEachStep)
{
    for (const bool shipTo : {true, false}) {
        RenderSettings settings = exampleSettings();
        settings.showShipTo = shipTo;
        std::vector<int> steps;
        InvoiceBodyRenderer(settings, {}).render(exampleInvoice(), [&](int step) { steps.push_back(step); });
        std::vector<int> expected;
        // Step 7 belongs to the ship-to block and is skipped when that is off, so the steps run 1
        // to 6 and 8 to 17. The example has no ship-to lines, so the setting alone decides this.
        for (int step = 1; step <= 17; ++step) {
            if (step != 7 || shipTo)
                expected.push_back(step);
        }
        EXPECT_EQ(steps, expected) << shipTo;
    }
}

TEST_F(InvoiceBodyRendererTest, PadBetweenJoinsWhenTooLong)
{
    // Label and amount take 6 + 5 = 11 characters. Width 12 leaves one blank, width 11 leaves
    // none, and at width 5 both texts are joined uncut.
    EXPECT_EQ(InvoiceBodyRenderer::PadBetween("Label:", "$1.00", 12), "Label: $1.00");
    EXPECT_EQ(InvoiceBodyRenderer::PadBetween("Label:", "$1.00", 11), "Label:$1.00");
    EXPECT_EQ(InvoiceBodyRenderer::PadBetween("Label:", "$1.00", 5), "Label:$1.00");
}

} // namespace
} // namespace bexa

namespace bexa {
namespace {

// Every amount a 32-bit count of cents holds shows every digit and its cents, in the unit
// cost, the subtotal and the total alike.
TEST_F(InvoiceBodyRendererTest, LargeAmountsKeepTheirCents)
{
    // The digit groups of the limit read as dollars and cents: 2147483647 cents, the largest
    // signed 32-bit number, are $21,474,836.47.
    for (const std::int64_t cents : MoneyTable::cents(21'474'836'47LL)) {
        LoadedInvoice invoice = exampleInvoice();
        invoice.lines = {item(1, static_cast<long double>(cents) / 100)};
        const std::string amount = "$" + MoneyTable::expectedText(cents);
        const std::vector<std::string> lines = render(invoice, exampleSettings());
        // Returns what follows the last blank of the first line with this label, which is the
        // amount. A missing line gives an empty text, so the comparison fails instead of passing
        // unnoticed.
        const auto shows = [&](const std::string& label) {
            const auto found = std::find_if(lines.begin(), lines.end(),
                                            [&](const std::string& line) { return line.starts_with(label); });
            return found == lines.end() ? std::string() : found->substr(found->find_last_of(' ') + 1);
        };
        // Costs below a dollar show more decimals.
        if (cents >= 100) {
            ASSERT_EQ(shows("Unit Cost: "), amount) << cents;
        }
        ASSERT_EQ(shows("SubTotal:"), amount) << cents;
        ASSERT_EQ(shows("Total Due:"), amount) << cents;
    }
}

TEST_F(InvoiceBodyRendererTest, QuantitiesShowTheDecimalTheyStandFor)
{
    // 0.1 and 19.99 have no exact binary form and must still show as typed. 10 and 120 check that
    // dropping needless decimals does not take zeros of the whole number with it.
    for (const auto& [quantity, expected] : {std::pair{0.1L, "Quantity: 0.1"}, std::pair{19.99L, "Quantity: 19.99"},
                                             std::pair{2.5L, "Quantity: 2.5"}, std::pair{10.0L, "Quantity: 10"},
                                             std::pair{120.0L, "Quantity: 120"}}) {
        LoadedInvoice invoice = exampleInvoice();
        invoice.lines = {item(quantity, 1)};
        const std::vector<std::string> lines = render(invoice, exampleSettings());
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    }
}

} // namespace
} // namespace bexa
