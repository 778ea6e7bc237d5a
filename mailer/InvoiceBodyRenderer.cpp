/*
 * Turns a loaded invoice into the lines of a mail, together with its subject, recipient and amount
 * due. render works from top to bottom and appends to a Body: seller, invoice heading, addresses,
 * terms and carrier, items, then totals. Each item shown is also fed to the calculator, so the
 * totals cover exactly the lines the reader sees. The renderer keeps only settings and carriers,
 * and a rendering changes neither.
 */
#include "mailer/InvoiceBodyRenderer.h"

#include "logs/LogModel.h"
#include "mailer/MailerHelpers.h"
#include "platform/core/DateText.h"
#include "platform/core/Formatting.h"
#include "platform/core/ProgramFolder.h"
#include "records/Credit.h"
#include "records/InvoiceCalculator.h"
#include "records/Real48.h"
#include "records/RecordBytes.h"
#include "records/StringHelpers.h"
#include "records/TextList.h"

#include <cmath>

namespace bexa {

namespace {

constexpr std::size_t LineItemTextLength = 50;
// "Invoice " takes 8 of these characters, which leaves 25 for the number.
constexpr std::size_t SubjectLength = 33;

std::string amountText(Money amount)
{
    return Format::formatMoney(amount.value());
}

} // namespace

// The lines of one rendering as they are appended.
class InvoiceBodyRenderer::Body {
public:
    explicit Body(const RenderSettings& settings) : m_settings(settings) {}

    void add(std::string line) { m_lines.push_back(std::move(line)); }
    void addNonEmpty(const std::string& line)
    {
        if (!line.empty())
            add(line);
    }
    void addEmpty(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            add({});
    }
    // Adds one blank line at most: a setting of 2 and a setting of 5 look the same. An empty
    // header line gets no gap, so unused address lines leave no holes.
    void addLineFeedsGap(const std::string& line, std::size_t headerLine)
    {
        if (!line.empty() && m_settings.headerLineFeeds.at(headerLine) > 1)
            addEmpty();
    }
    void addAll(const std::vector<std::string>& lines) { m_lines.insert(m_lines.end(), lines.begin(), lines.end()); }
    void addAmount(std::string_view label, const std::string& amount, int width = AmountColumn)
    {
        add(PadBetween(label, amount, width));
    }
    // Moves the lines out, so this is the last call on a Body.
    std::vector<std::string> take() { return std::move(m_lines); }

private:
    // Refers to the renderer's own settings, so a Body must not outlive the renderer.
    const RenderSettings& m_settings;
    std::vector<std::string> m_lines;
};

InvoiceBodyRenderer::InvoiceBodyRenderer(RenderSettings settings, std::vector<std::string> carriers)
    : m_settings(std::move(settings))
    , m_carriers(std::move(carriers))
{
}

InvoiceBodyRenderer InvoiceBodyRenderer::FromSettings(const IniFile& settings)
{
    return InvoiceBodyRenderer(RenderSettings::read(settings),
                               TextList::readIfExists(ProgramFolder::resolve(std::string(TextList::shipItemsFile))));
}

std::string InvoiceBodyRenderer::PadBetween(std::string_view label, std::string_view amount, int width)
{
    // Counted in signed numbers, so a label and amount wider than the column give a negative count
    // and not a huge one. "SubTotal:" and "12.50" in width 50 get 50 - 9 - 5 = 36 blanks; text
    // that is too long is joined without blanks and never cut.
    const long long blanks = static_cast<long long>(width) - static_cast<long long>(label.size())
        - static_cast<long long>(amount.size());
    std::string line(label);
    if (blanks > 0)
        line.append(static_cast<std::size_t>(blanks), ' ');
    line.append(amount);
    return line;
}

std::string InvoiceBodyRenderer::FindEmailLine(const std::vector<std::string>& lines)
{
    // The whole line is returned as it stands, with any text around the address.
    for (const std::string& line : lines) {
        if (line.find('@') != std::string::npos)
            return line;
    }
    return {};
}

std::string InvoiceBodyRenderer::CompleteCarrier(std::string_view logged, const std::vector<std::string>& carriers)
{
    // Without this check an invoice with no carrier could be given one from the list.
    if (logged.empty())
        return std::string(logged);
    const std::string wanted = UpCaseString(logged);
    // The logged text may stand anywhere in the name, and list order decides between several
    // matches: "Parcel Gro" becomes "PARCEL GROUND" if that is the first name holding it. With no
    // match the logged text keeps its own case.
    for (const std::string& carrier : carriers) {
        const std::string upper = UpCaseString(carrier);
        if (Contains(upper, wanted))
            return upper;
    }
    return std::string(logged);
}

RenderedBody InvoiceBodyRenderer::render(const LoadedInvoice& invoice, const Progress& progress) const
{
    // Progress is optional, and calling an empty std::function would throw.
    const auto step = [&](int reached) {
        if (progress)
            progress(reached);
    };
    const InvoiceRecord& record = invoice.record;
    Body body(m_settings);

    const CustomerRecord& seller = record.Seller;
    body.add(seller.Name);
    body.addLineFeedsGap(seller.Name, 0);
    // Setting 0 belongs to the name and settings 1 to 5 to the first five lines. The sixth line
    // has no gap setting, as the rule follows it directly.
    for (std::size_t line = 0; line < 5; ++line) {
        body.addNonEmpty(seller.Lines[line]);
        body.addLineFeedsGap(seller.Lines[line], line + 1);
    }
    body.addNonEmpty(seller.Lines[5]);
    body.add(rule);
    body.addEmpty();
    step(1);

    body.add(record.InvoiceType);
    body.addEmpty(2);
    step(2);
    step(3);
    body.add("> " + ProperCase(record.InvoiceType) + " No: " + record.InvoiceNumber + std::string(13, ' ')
             + DateText(m_settings.dateFormat, record.InvoiceDate));
    body.addEmpty(2);
    step(4);
    body.add("{" + record.Notations + "}");
    body.addEmpty(2);
    step(5);

    body.add(m_settings.billToCaption);
    body.addAll(invoice.billToLines);
    body.addEmpty();
    step(6);
    if (m_settings.showShipTo) {
        body.add(m_settings.shipToCaption);
        body.addAll(invoice.shipToLines);
        body.addEmpty();
        step(7);
    }
    body.addEmpty();
    body.add("> Invoice Terms: " + record.Terms);
    body.addEmpty();
    step(8);
    body.add("> Shipped Via: " + CompleteCarrier(record.ShipVia, m_carriers));
    body.addEmpty(2);
    step(9);
    step(10);

    body.add("Items Included in this Statement...");
    body.add(rule);
    body.addEmpty();
    InvoiceCalculator calculator;
    for (const InvoiceItemRecord& item : invoice.lines) {
        // Lines with no positive quantity are neither shown nor counted.
        if (!(item.Quantity > 0))
            continue;
        body.add("Quantity: " + Real48::decimalText(item.Quantity));
        body.add("Product ID: " + item.ProductID);
        body.add("Product: " + item.ProductName);
        body.add("Description: " + RecordBytes::cut(item.Description, LineItemTextLength));
        body.add("Unit Cost: " + Format::formatMoney(item.UnitCost, MailerHelpers::CostDecimals(item.UnitCost)));
        // A negative second tax is the line's discount, as the printed invoice's Discount column shows it.
        if (Real48::round(item.Tax2) < 0)
            body.add("Discount: " + Real48::decimalText(-Real48::round(item.Tax2)) + " %");
        // Tax2 is passed on with its sign, so the discounts are still mixed into the second tax
        // when the totals come back; they are separated below.
        calculator.addLine(item.Quantity, item.UnitCost, item.Tax1, item.Tax2);
        body.add(rule);
        body.addEmpty();
    }

    step(11);
    // The totals are taken only after every shown line was added, and shipping and credit enter
    // here, not as lines.
    const InvoiceCalculator::Totals totals =
        calculator.finish(Money(record.ShippingCost), Credit::fromStored(record.Credit));
    for (int reached = 12; reached <= 17; ++reached)
        step(reached);
    // The figures of the printed invoice: the lines net of their discounts, the discounts
    // on a line of their own above them, and the second tax without the discounts.
    const Money tax2 = totals.tax2Total - totals.discountTotal;
    if (totals.discountTotal != Money())
        body.addAmount("Discount:", amountText(totals.discountTotal));
    // Moving the discount from the second tax to the subtotal leaves their sum unchanged. With a
    // subtotal of 100.00, a discountTotal of -10.00 and a tax2Total of -5.00, the mail shows 90.00
    // and a second tax of 5.00: 95.00 either way.
    body.addAmount("SubTotal:", amountText(totals.subtotal + totals.discountTotal));
    // A tax that comes to nothing is left out unless its setting asks for the row. The absolute
    // value is compared so that a negative tax shows too.
    if (std::fabs(totals.tax1Total.value()) > 0.01L || m_settings.showTax1)
        body.addAmount(m_settings.tax1Name + ":", amountText(totals.tax1Total));
    if (std::fabs(tax2.value()) > 0.01L || m_settings.showTax2)
        body.addAmount(m_settings.tax2Name + ":", amountText(tax2));
    if (totals.shipping.value() > 0.009L || m_settings.showShipping)
        body.addAmount("Shipping:", amountText(totals.shipping));
    const Money credit = totals.creditAmount;
    // The date is given only when there is a positive credit for it to belong to; a row shown just
    // because of the setting reads "Credits:".
    const std::string suffix =
        credit.value() > 0.01L ? " (" + DateText(m_settings.dateFormat, record.CreditDate) + "):" : ":";
    // One column wider than the other rows, so the closing bracket stands in column 51 and the
    // last digit still lines up with the amounts above in column 50.
    if (std::fabs(credit.value()) > 0.01L || m_settings.showCredits)
        body.addAmount("Credits" + suffix, "[" + amountText(credit) + "]", AmountColumn + 1);
    // A negative due is a balance in the customer's favour, so it is shown under its own label and
    // without the minus sign. result.due below keeps the sign.
    if (totals.due.isNegative()) {
        body.addAmount("Account Balance:", amountText(totals.due.abs()));
    } else {
        // The type is upper-cased first, so its spelling in the record does not matter. "ESTIMATE"
        // is looked for before "STATEMENT" and wins if both occur.
        const std::string title = UpCaseString(record.InvoiceType);
        const char* label = Contains(title, "ESTIMATE") ? "Estimate:"
            : Contains(title, "STATEMENT")             ? "Balance:"
                                                        : "Total Due:";
        body.addAmount(label, amountText(totals.due));
    }
    body.add(rule);
    body.add(record.StatementMessage);

    RenderedBody result;
    result.lines = body.take();
    result.companyName = seller.Name;
    result.subject = RecordBytes::cut("Invoice " + record.InvoiceNumber, SubjectLength);
    // front() on an empty vector is undefined, so an invoice without bill-to lines gets an empty
    // name.
    result.recipientName = invoice.billToLines.empty() ? std::string() : invoice.billToLines.front();
    result.recipientAddress = FindEmailLine(invoice.billToLines);
    result.due = totals.due;
    return result;
}

} // namespace bexa
