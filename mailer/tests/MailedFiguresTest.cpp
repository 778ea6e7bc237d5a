/*
 * Renders one invoice as a mail body and prints it as a form, then compares the totals that each
 * shows. Both start from the same LoadedInvoice and the same settings, so a difference points to
 * the two ways of computing or showing a figure. printed() and mailed() cut the amount out of
 * their text and bring it into the same form.
 */
#include "invoice/tests/layout/InvoicePrintFixture.h"
#include "logs/FormFilling.h"
#include "logs/LogModel.h"
#include "mailer/InvoiceBodyRenderer.h"
#include "mailer/RenderSettings.h"

#include <QRegularExpression>

#include <algorithm>

namespace bexa {
namespace {

// Taxes are percentages, and a negative tax2 is a discount: -10 takes 10 % off the line.
InvoiceItemRecord line(const std::string& name, long double quantity, long double unitCost, long double tax1,
                       long double tax2)
{
    InvoiceItemRecord item;
    item.InvoiceNumber = "1002";
    item.ProductID = name;
    item.ProductName = name;
    item.Description = "About " + name;
    item.Quantity = quantity;
    item.UnitCost = unitCost;
    item.Tax1 = tax1;
    item.Tax2 = tax2;
    return item;
}

// The mailed body of an invoice against the same invoice printed in the discount table: both
// come from the filed records, and the customer reads the same figures in each.
class MailedFiguresTest : public testsupport::InvoicePrintFixture {
protected:
    void SetUp() override
    {
        InvoicePrintFixture::SetUp();
        // The names become the labels of the tax lines in both outputs, so they must match the
        // labels looked up in the test below.
        settings().writeString("Taxes", "Tax1Name", "ME Sales Tax");
        settings().writeString("Taxes", "Tax2Name", "Meals Tax");
    }

    // The amount the printed invoice shows after the label, brackets of a credit dropped.
    static std::string printed(const QString& text, const QString& label)
    {
        // Between label and colon other text may stand, so "Credit" also finds "Credits" with or
        // without a date. The amount needs a dollar sign and two decimals, and a round bracket
        // before it stays outside the capture.
        const QRegularExpression pattern(QRegularExpression::escape(label) + QStringLiteral(R"([^:\n]*:\s+\(?(\$[\d,]+\.\d\d)\)?)"));
        const QRegularExpressionMatch match = pattern.match(text);
        return match.hasMatch() ? match.captured(1).toStdString() : std::string();
    }
    // The amount of the totals' line that starts with the label (the last such line, below
    // the item blocks), brackets of a credit dropped.
    static std::string mailed(const std::vector<std::string>& lines, const std::string& label)
    {
        // The search runs from the end because item blocks can start with the same label:
        // "Discount: 10 %" belongs to an item, the later "Discount:" line to the totals.
        const auto found = std::find_if(lines.rbegin(), lines.rend(),
                                        [&](const std::string& text) { return text.starts_with(label); });
        if (found == lines.rend())
            return {};
        std::string amount = found->substr(found->find_last_of(' ') + 1);
        // Square brackets go, round ones stay: a credit "[$50.00]" becomes "$50.00", while the
        // discount keeps its form "($19.00)".
        std::erase_if(amount, [](char c) { return c == '[' || c == ']'; });
        return amount;
    }
};

TEST_F(MailedFiguresTest, TheBodyGivesThePrintedInvoicesSubtotalDiscountTaxesAndTotal)
{
    struct Case {
        const char* name;
        std::vector<InvoiceItemRecord> lines;
        double shipping;
        double credit;
        // The body's own discount line; empty when there is none.
        std::string discount;
        std::vector<std::string> itemLines;
    };
    // Ten percent of 189.99 is 18.999, shown as the 19.00 of the cases below. The lunch comes to
    // 12 x 14.95 = 179.40 and carries 2 % of a real second tax; the beans have the first tax
    // alone.
    const InvoiceItemRecord grinder = line("GRINDER", 1, 189.99L, 5.5L, -10);
    const InvoiceItemRecord lunch = line("LUNCH", 12, 14.95L, 5.5L, 2);
    const InvoiceItemRecord beans = line("BEANS", 3, 36.60L, 5.5L, 0);
    // The second case has no discount, so its expected text is empty: mailed() must find no line
    // with that label at all.
    const std::vector<Case> cases{
        {"a discount alone", {grinder, beans}, 0, 0, "($19.00)", {"Unit Cost: $189.99", "Discount: 10 %"}},
        {"a second tax alone", {lunch, beans}, 0, 0, "", {}},
        {"both on different lines", {lunch, grinder, beans}, 14.75, 0, "($19.00)", {"Discount: 10 %"}},
        {"both with a credit of ten percent", {lunch, grinder, beans}, 14.75, -10, "($19.00)", {}},
        {"both with a credit amount", {lunch, grinder, beans}, 0, 50, "($19.00)", {}},
    };
    for (const Case& c : cases) {
        LoadedInvoice invoice;
        invoice.record.InvoiceNumber = "1002";
        invoice.record.InvoiceType = "INVOICE";
        invoice.record.InvoiceDate = DateTime::encodeDate(2026, 12, 15);
        invoice.record.CreditDate = DateTime::encodeDate(2026, 12, 1);
        invoice.record.Seller.Name = "Seller Ltd";
        invoice.record.ShippingCost = c.shipping;
        // A negative credit is a percentage, so -10 means ten percent, while 50 is an amount in
        // dollars.
        invoice.record.Credit = c.credit;
        invoice.billToLines = {"Billy Payer", "billy@payer.example"};
        invoice.lines = c.lines;
        // Reads the settings anew, after SetUp() has written the tax names.
        const std::vector<std::string> body =
            InvoiceBodyRenderer(RenderSettings::read(settings()), {}).render(invoice).lines;
        InvoiceDocument document;
        FormFilling::fillReprint(document, invoice);
        const QString text = InvoicePrintFixture::text(print(std::move(document), 6));

        for (const QString& label : {QStringLiteral("SubTotal"), QStringLiteral("ME Sales Tax"),
                                     QStringLiteral("Meals Tax"), QStringLiteral("Shipping"),
                                     QStringLiteral("Credit"), QStringLiteral("Total Due")}) {
            // A figure missing from both outputs is empty on either side and counts as equal; one
            // that is missing from a single output fails.
            EXPECT_EQ(mailed(body, label.toStdString()), printed(text, label)) << c.name << ": " << label.toStdString();
        }
        // Checked apart from the loop above, against a fixed text and not against the printed
        // form.
        EXPECT_EQ(mailed(body, "Discount:"), c.discount) << c.name;
        for (const std::string& itemLine : c.itemLines)
            EXPECT_NE(std::find(body.begin(), body.end(), itemLine), body.end()) << c.name << ": " << itemLine;
    }
}

} // namespace
} // namespace bexa
