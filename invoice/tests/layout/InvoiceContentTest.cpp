/*
 * Prints 36 generated invoices and compares the text of each PDF with words and totals worked out
 * here separately from the printing code. The sampling function derives format, settings, row
 * count, address lengths and amounts from the index k by remainders, so the same invoices come out
 * on every run and the traced name identifies the one that failed. For each sample the fixture
 * class first replaces the settings and memo files, then the document is printed, and then the PDF
 * is checked. The files are reused from sample to sample, so each one has to clear what the one
 * before it left.
 */
#include "invoice/tests/layout/InvoicePrintFixture.h"

#include "invoice/InvoiceFormats.h"
#include "platform/core/Formatting.h"
#include "records/DataFile.h"
#include "records/ProductRoutines.h"

#include <QRegularExpression>

#include <cstdlib>
#include <set>

namespace bexa::testsupport {
namespace {

// One sampled invoice: its document, the settings it prints with, and what its paper
// must show, worked out here in whole cents.
struct SampledInvoice {
    std::string name;
    int format = 0;
    bool installerSeeds = false;
    // Zero leaves the setting unwritten, so the printing code's own default or the seeded value
    // applies.
    int maxLineItems = 0;
    InvoiceDocument document;
    std::vector<std::pair<std::string, std::string>> memos;
    // Only presence is tested, not how often a word occurs, so two rows with the same amount share
    // one entry.
    std::set<QString> words;
};

// Expects zero or more cents. Commas go in from the right, so the positions still to be visited do
// not shift: 123456789 gives 1234567, then 1234,567, then 1,234,567, and the result is
// $1,234,567.89.
QString dollars(long long cents)
{
    QString digits = QString::number(cents / 100);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return QStringLiteral("$") + digits + QLatin1Char('.') + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

// The count must not exceed the seven entries of the table, which is why callers take a remainder
// of 7 and add 1.
std::string address(const std::string& who, int lines)
{
    static const char* const Lines[] = {"Contact", "Company", "Street", "Suite", "City", "State", "Country"};
    std::string text;
    for (int n = 0; n < lines; ++n) {
        // The last line is as long as the record allows.
        std::string line = std::string(Lines[n]) + who + Format::intToStr(n);
        // Pads to exactly 40 characters: ContactB0 has 9, so 22 letters are added and 9 + 1 + 22 +
        // 8 = 40. The closing word is missing from the paper if the end of the line is cut off.
        if (n == lines - 1)
            line += " " + std::string(40 - line.size() - 1 - 8, 'w') + " LastWrd";
        text += line + '\n';
    }
    return text;
}

std::vector<std::string> addressLines(const std::string& who, int lines)
{
    std::vector<std::string> result;
    std::string text = address(who, lines);
    // Text after the last newline would be dropped; none is lost because address() ends each line
    // with one.
    for (std::size_t at = 0; (at = text.find('\n')) != std::string::npos; text.erase(0, at + 1))
        result.push_back(text.substr(0, at));
    return result;
}

// Splits at spaces because check() looks up single tokens, so a line that wraps on the paper still
// matches.
void expectWords(std::set<QString>& words, const std::string& text)
{
    for (const QString& word : QString::fromStdString(text).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        words.insert(word);
}

// The dimensions that decide where things go on the paper, sampled so that every value
// of each meets the others in some invoice.
std::vector<SampledInvoice> sampledInvoices()
{
    const int rowCounts[] = {1, 6, 9, 10, 13, 19, 20, 40, 3, 11};
    const long long topAmounts[] = {1, 865, 10000000, 123456789, 999999999};
    const char* const longWord = "Supercalifragilisticexpialidocious";
    std::vector<SampledInvoice> invoices;
    for (int k = 0; k < 36; ++k) {
        SampledInvoice sample;
        sample.format = k % 9;
        // Flips after every nine invoices, so each format prints twice with the seeds and twice
        // without.
        sample.installerSeeds = (k / 9) % 2 == 1;
        // 4 and 9 share no factor, so over 36 invoices each format gets the limit exactly once.
        sample.maxLineItems = k % 4 == 3 ? MaxLineItems : 0;
        const int billLines = 1 + (k * 3) % 7;
        const int shipLines = 1 + (k * 5 + 2) % 7;
        const int descriptionLines = 1 + (k / 2) % 4;
        // 7 and 10 share no factor, so ten invoices in a row use all ten counts; k = 3 gives 21 %
        // 10 = 1, which is 6 rows.
        const int rows = rowCounts[(k * 7) % 10];
        const long long topAmount = topAmounts[k % 5];
        const bool zeroRow = k % 2 == 0;

        InvoiceDocument& document = sample.document;
        document = InvoicePrintFixture::invoice({});
        document.FBillToLines = addressLines("B", billLines);
        document.FShipToLines = addressLines("S", shipLines);
        switch (k % 3) {
        case 1: document.FNotations = "Call Smith & Sons before delivering"; break;
        case 2: document.FNotations = "PO=1234&Job=Roof"; break;
        default: break;
        }
        document.FStatementMessage =
            (k / 3) % 2 ? "Thank you for your business; questions about this bill go to Accounts" : "Thank you";

        long long due = 0;
        const bool discountTable = isDiscountFormat(sample.format);
        for (int i = 1; i <= rows; ++i) {
            const std::string n = Format::intToStr(i);
            TLineItem item;
            item.ProductID = "P" + Format::intToStr(k) + "-" + n;
            item.ProductName = i == 2 ? longWord : "Item" + n;
            std::string memo;
            for (int line = 0; line < descriptionLines; ++line)
                memo += (line ? " " : "") + std::string("about ") + item.ProductName.substr(0, 8) +
                        " line " + Format::intToStr(line + 1) + " of its description";
            // The line item carries the text cut to the record's length, while the memo file
            // receives it whole.
            item.Description = memo.substr(0, ProductRecord::DescriptionLength);
            sample.memos.emplace_back(item.ProductID, memo);
            const long long cost = i == 1 ? topAmount : 400 + 80 * i + 40 * (i % 3);
            item.Quantity = i == 1 ? 1 : 1 + i % 3;
            // Happens only in invoices of ten rows or more. The row stays in the document and in
            // FItemCount but adds nothing to the total or the expected words.
            if (zeroRow && i == 10)
                item.Quantity = 0;
            item.UnitCost = static_cast<double>(cost) / 100.0;
            // Costs in steps of 40 cents keep an eighth off a whole number of cents.
            item.Tax2 = i > 1 && i % 4 == 0 ? -12.5 : 0;
            document.FLineItems.push_back(item);
            if (item.Quantity == 0)
                continue;
            const long long amount = static_cast<long long>(item.Quantity) * cost;
            // Row 4 costs 760 cents at quantity 2, so the amount is 1520, the eighth is 190 and
            // 1330 goes into the total.
            const long long discount = item.Tax2 < 0 ? amount / 8 : 0;
            due += amount - discount;
            if (isEnvelope(sample.format))
                continue;
            sample.words.insert(QString::fromStdString(item.ProductName));
            if (InvoiceFormats.at(static_cast<std::size_t>(sample.format)).table == ItemTableKind::WithProductID)
                sample.words.insert(QString::fromStdString(item.ProductID));
            // Without a discount column the row shows its full amount, $15.20 for row 4, though
            // the total still takes the discount off.
            sample.words.insert(dollars(discountTable ? amount - discount : amount));
            if (discountTable && discount)
                sample.words.insert(QStringLiteral("12.5%"));
        }
        document.FItemCount = rows;
        if (isEnvelope(sample.format)) {
            for (const std::string& line : document.FBillToLines)
                expectWords(sample.words, line);
        } else {
            sample.words.insert(dollars(due));
            for (const std::string& line : document.FBillToLines)
                expectWords(sample.words, line);
            if (InvoiceFormats.at(static_cast<std::size_t>(sample.format)).shipTo)
                for (const std::string& line : document.FShipToLines)
                    expectWords(sample.words, line);
            // The pairs are expected as separate words without their = and & signs, whereas the
            // ampersand in Smith & Sons must appear as a token of its own.
            expectWords(sample.words, document.FNotations == "PO=1234&Job=Roof" ? "PO 1234 Job Roof"
                                                                                  : document.FNotations);
            expectWords(sample.words, document.FStatementMessage);
        }
        sample.name = "invoice " + Format::intToStr(k) + ": format " + Format::intToStr(sample.format) +
                      (sample.installerSeeds ? ", installer seeds" : ", form defaults") + ", " +
                      Format::intToStr(rows) + " rows of " + Format::intToStr(descriptionLines) +
                      " description lines, bill to " + Format::intToStr(billLines) + ", ship to " +
                      Format::intToStr(shipLines) + ", top amount " + dollars(topAmount).toStdString();
        invoices.push_back(std::move(sample));
    }
    return invoices;
}

class InvoiceContentTest : public InvoicePrintFixture {
protected:
    void use(const SampledInvoice& sample)
    {
        // Drops the previous sample's settings; the copy below also throws if the target already
        // exists.
        std::filesystem::remove(settingsFile());
        if (sample.installerSeeds) {
            const char* source = std::getenv("BEXA_SOURCE_DIR");
            const auto defaults = std::filesystem::path(source ? source : ".") / "records" / "defaults";
            std::filesystem::copy_file(defaults / "bexawiz.ini", settingsFile());
            std::filesystem::copy_file(defaults / "logo.png", folder() / "logo.png",
                                       std::filesystem::copy_options::overwrite_existing);
        }
        // Has to follow the copy, since writing first would create the file that the copy must not
        // find.
        if (sample.maxLineItems)
            settings().writeInteger("InvoiceFormat", "MaxLineItems", sample.maxLineItems);
        std::filesystem::remove(folder() / MemoFileName);
        MemoFile memos = OpenMemoFile(MemoFileName);
        for (const auto& [id, text] : sample.memos)
            SaveProductMemo(memos, id, text);
    }

    // Every expected word on the paper, none on another or off the paper, and each
    // page's footer counting the pages there are.
    void check(const SampledInvoice& sample, const std::filesystem::path& pdf)
    {
        const QString printed = run(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()), QStringLiteral("-")});
        const QStringList tokens = printed.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        const std::set<QString> present(tokens.begin(), tokens.end());
        for (const QString& word : sample.words)
            EXPECT_TRUE(present.count(word)) << "missing " << word.toStdString();

        const QStringList misplaced = misplacedWords(pdf);
        EXPECT_TRUE(misplaced.isEmpty()) << misplaced.join(QLatin1Char('\n')).toStdString();

        static const QRegularExpression pagesLine(QStringLiteral("Pages:\\s+(\\d+)"));
        const int pageCount = pagesLine.match(info(pdf)).captured(1).toInt();
        const QStringList sheets = pages(pdf);
        // Stops this check on a mismatch, because the loop below indexes the sheets by the page
        // count.
        ASSERT_EQ(sheets.size(), pageCount);
        static const QRegularExpression pageOf(QStringLiteral("Page\\s+(\\d+) of\\s+(\\d+)"));
        // A single page is not required to carry a page count.
        for (int p = 0; pageCount > 1 && p < pageCount; ++p) {
            const auto footer = pageOf.match(sheets[p]);
            ASSERT_TRUE(footer.hasMatch()) << "no page count on page " << p + 1;
            EXPECT_EQ(footer.captured(1).toInt(), p + 1);
            EXPECT_EQ(footer.captured(2).toInt(), pageCount) << "on page " << p + 1;
        }
    }
};

TEST_F(InvoiceContentTest, EverySampledInvoicePrintsWholeAndApart)
{
    for (SampledInvoice& sample : sampledInvoices()) {
        SCOPED_TRACE(sample.name);
        use(sample);
        // The document is moved into the printing call, so check() may use the sample's words but
        // no longer its document.
        check(sample, print(std::move(sample.document), sample.format));
    }
}

} // namespace
} // namespace bexa::testsupport
