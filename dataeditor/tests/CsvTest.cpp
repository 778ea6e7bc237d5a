/*
 * Tests the editor's CSV code on two levels: the text functions of CsvFormat, and CsvExchange,
 * which moves records between a CSV file and a customer or product data file. The format tests are
 * mostly tables of input and expected result. The exchange tests share a fixture with its own
 * folder; a typical import writes a CSV file, runs Check for its counts, notes and need for
 * consent, passes that result on to Import, and compares the stored records as JSON. A Python
 * script, csv_oracle.py, acts as an independent reader and writer.
 */
#include "dataeditor/CsvExchange.h"
#include "dataeditor/CsvFormat.h"
#include "dataeditor/EditorRefusal.h"
#include "dataeditor/tests/DataFixture.h"

#include "platform/core/ProgramFolder.h"
#include "tests/AnotherAccount.h"
#include "tests/CrashPoints.h"
#include "tests/FolderFlushFailures.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace bexa {
namespace {

using test::dumpDataFile;
using test::fileBytes;
using test::quoted;
using test::runOracle;
using test::writeDataFile;
using test::writeText;

using Rows = std::vector<std::vector<std::string>>;

TEST(CsvFormat, QuotesWhatWouldBreakAFieldAndKeepsLeadingZeros)
{
    // Quotes go around text with a comma, a quote or a line break, and inner quotes are doubled.
    // Digits with a leading zero are quoted too, while 42 stays bare. Blanks at both ends are
    // dropped, and an empty text is written as nothing, not as a pair of quotes.
    const std::pair<const char*, const char*> cases[] = {
        {"Smith, Jones & Co", "\"Smith, Jones & Co\""},
        {"0042", "\"0042\""},
        {"42", "42"},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"  padded  ", "padded"},
        {"", ""}};
    for (const auto& [text, written] : cases)
        EXPECT_EQ(CsvFormat::quoteField(text), written) << text;
    // The empty third field still has its comma in front, so a reader counts three fields; the
    // line ends in CR LF.
    EXPECT_EQ(CsvFormat::line({"a", "b,c", ""}), "a,\"b,c\",\r\n");
}

TEST(CsvFormat, NumbersUseAPointAndTheShortestForm)
{
    const std::pair<double, const char*> cases[] = {{7, "7"}, {0, "0"}, {12.5, "12.5"},
                                                    {1234.5678, "1234.5678"}, {-3.25, "-3.25"}};
    // Each value is written and read back to the same double, so the short form loses nothing.
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(CsvFormat::number(value), text);
        EXPECT_EQ(CsvFormat::readNumber(text), value);
    }
    // Text that is not wholly a number gives no value at all, rather than a partial one such as 12
    // from "12,50".
    for (const char* text : {"$12.50", "12,50", "abc", ""})
        EXPECT_FALSE(CsvFormat::readNumber(text)) << text;
}

TEST(CsvFormat, ReadsFieldsInTheirPlaces)
{
    // Empty fields keep their place, so "c," is two fields, while lines that are empty or hold
    // only blanks are skipped. A row may end in CR LF, in LF or at the end of the text. The last
    // three cases spell the same name in UTF-8 with a byte-order mark, in UTF-8 without one and in
    // Windows-1252, and all must give the single byte EB.
    const std::pair<const char*, Rows> cases[] = {
        {"a,,b\r\n", {{"a", "", "b"}}},
        {"\"Smith, John\",Acme\r\n", {{"Smith, John", "Acme"}}},
        {"\"a \"\"q\"\" b\",x", {{"a \"q\" b", "x"}}},
        {"\"two\r\nlines\",y\n", {{"two\r\nlines", "y"}}},
        {"a,b\r\n\r\n  \r\nc,\r\n", {{"a", "b"}, {"c", ""}}},
        {" a , b ", {{"a", "b"}}},
        {"\xEF\xBB\xBFZo\xC3\xAB,1", {{"Zo\xEB", "1"}}},
        {"Zo\xC3\xAB,1", {{"Zo\xEB", "1"}}},
        {"Zo\xEB,1", {{"Zo\xEB", "1"}}}};
    for (const auto& [text, rows] : cases)
        EXPECT_EQ(CsvFormat::parse(text), rows) << text;
}

// Rows as Python's json.dump writes them (ASCII texts only).
std::string asJson(const Rows& rows)
{
    std::string json = "[";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // json.dump separates elements with a comma and a blank by default. The two texts are
        // compared as whole strings, so the blank has to match.
        json += r == 0 ? "[" : ", [";
        for (std::size_t f = 0; f < rows[r].size(); ++f) {
            json += f == 0 ? "\"" : ", \"";
            for (char c : rows[r][f]) {
                if (c == '"' || c == '\\')
                    json += '\\';
                // JSON allows no raw line break inside a string, so CR and LF are written as
                // two-character escapes.
                json += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
            }
            json += "\"";
        }
        json += "]";
    }
    return json + "]";
}

TEST(CsvFormat, ReadsQuotesAsPythonsCsvDoes)
{
    const test::TestCaseFolder folder("dataeditor-csv-quotes");
    // These are inputs on which CSV readers could disagree: a quote in the middle of an unquoted
    // field, text after a closing quote, doubled quotes next to the closing one, a line break
    // inside quotes, a bare CR as line end, and rows made mostly of empty fields.
    const char* const texts[] = {
        "Ann,12\" Pipe Supply,Main St\r\nBob,Acme,\"1 \"\"Elm\"\" St\"\r\n",
        "a\"b\"c,d\r\ne,f\"\r\n",
        "\"Smith, John\" x,Acme\r\n",
        "\"two\r\nlines\",y\r\nz,w\r\n",
        "\"a\"\"\",b\nc,\"\"\"d\"\r\n",
        "5 1/2\" nail,\"3\"\" screw\"\rlast,\"\"\r\n",
        "x,,\r\n,y\r\n",
    };
    for (const char* text : texts) {
        // The script reads from disk what parse gets from memory. The expected rows come from the
        // script at run time, so no table of results has to be kept here.
        writeText(folder.path() / "in.csv", text);
        EXPECT_EQ(asJson(CsvFormat::parse(text)),
                  runOracle("csv_oracle.py", "trimmed " + quoted((folder.path() / "in.csv").string())))
            << text;
    }
}

TEST(CsvFormat, AQuotedFieldNeverClosedIsAnErrorOnItsLine)
{
    const std::pair<const char*, std::size_t> cases[] = {
        {"Ann,Acme\r\n\"Bob,Elm St\r\nCy,Oak\r\n", 2},
        {"a,b\n\nc,\"d\"\"\n", 3},
        {"\"x\"\r\ny,\"", 2},
    };
    for (const auto& [text, line] : cases) {
        try {
            CsvFormat::parse(text);
            // Reached only when parse returns normally, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << "no error for " << text;
        } catch (const CsvError& error) {
            EXPECT_EQ(error.line(), line) << text;
            EXPECT_STREQ(error.what(), ("line " + std::to_string(line) + ": a quoted field is not closed").c_str());
        }
    }
    // The explicit length of 7 takes in the NUL byte, at which a plain C string would have ended.
    EXPECT_THROW(CsvFormat::parse(std::string_view("a,b\r\n\x01\x00\x7F", 7)), CsvError);
}

TEST(CsvFormat, FormulasAreGuardedAndComeBackAsWritten)
{
    // A text starting with =, +, - or @ gets an apostrophe in front, so that a spreadsheet shows
    // it instead of computing it. A text that already has apostrophes before such a sign gets one
    // more, so that removing exactly one on the way back restores it: '=Not a formula is written
    // as ''=Not a formula. Apostrophes before anything else are left alone.
    const std::pair<const char*, const char*> cases[] = {
        {"=SUM(A1:A9)", "'=SUM(A1:A9)"}, {"+7", "'+7"}, {"-5 off", "'-5 off"},
        {"@home", "'@home"}, {"=1,2", "\"'=1,2\""}, {"a=b", "a=b"}, {"'quoted'", "'quoted'"},
        {"'=Not a formula", "''=Not a formula"}, {"'+44 20", "''+44 20"}, {"''-dash", "'''-dash"}, {"'", "'"}};
    for (const auto& [text, written] : cases) {
        EXPECT_EQ(CsvFormat::quoteField(text), written) << text;
        // Goes through parse as well, so the guard is shown to survive quoting, as in the case
        // "=1,2", which needs both.
        EXPECT_EQ(CsvFormat::unguarded(CsvFormat::parse(written).at(0).at(0)), text) << text;
    }
    // NaN and infinity have no form a CSV reader could rely on, so they are written as an empty
    // field.
    EXPECT_EQ(CsvFormat::number(std::numeric_limits<double>::quiet_NaN()), "");
    EXPECT_EQ(CsvFormat::number(std::numeric_limits<double>::infinity()), "");
}

// Base for the tests on real files. file() gives a path inside the test's folder, and the two
// header functions supply the column names each CsvExchange is built with.
class CsvExchangeTest : public ::testing::Test {
protected:
    std::filesystem::path file(const std::string& name) const { return folder.path() / name; }
    static std::vector<std::string> customerHeader()
    {
        return {CustomerCsvHeader.begin(), CustomerCsvHeader.end()};
    }
    static std::vector<std::string> productHeader()
    {
        // The tax columns are named by the caller. A file with other tax names is still seen to
        // have a header, but it needs consent, as the case other_tax_names shows.
        return {"Product ID", "Product Name", "Description", "Tax 1", "Tax 2", "Unit Cost"};
    }

    test::TestCaseFolder folder{"dataeditor-csv"};
    SilentProgress progress;
};

// Two records that together hold a comma, quotes, accented letters and a leading zero. They are
// UTF-8 here, while the exported CSV is Windows-1252.
const char* const customers =
    R"([["Ann Smith","Smith, Jones & Co","1 \"Main\" St","","","","Springfield"],)"
    R"(["Jürgen Müller","Café Crème","0042 Rue","","","",""]])";

TEST_F(CsvExchangeTest, ExportedCustomersReadBackInPythonsCsv)
{
    writeDataFile(file("c.bwc"), customers);
    const CustomerEditor editor(file("c.bwc"));
    CsvExchange<CustomerRecord>(customerHeader()).Export(editor, file("out.csv"), progress);
    EXPECT_EQ(runOracle("csv_oracle.py", "read " + quoted(file("out.csv").string())),
              R"([["Contact Name", "Company or Addr Line1", "Addr Line2", "Addr Line3", "Addr Line4", )"
              R"("Addr Line5", "Addr Line6"], ["Ann Smith", "Smith, Jones & Co", "1 \"Main\" St", "", "", "", )"
              R"("Springfield"], ["Jürgen Müller", "Café Crème", "0042 Rue", "", "", "", ""]])");
    // The script's output does not show which bytes stood in the file, so they are checked
    // directly: the letter ü must be the single byte FC, and the row before it must end in CR LF.
    EXPECT_NE(fileBytes(file("out.csv")).find("\r\nJ\xFCrgen M\xFCller,"), std::string::npos)
        << "Windows-1252, CR LF";
}

TEST_F(CsvExchangeTest, ExportedProductsCarryNumbersWithAPoint)
{
    writeDataFile(file("p.bwp"), R"([["0042","Bolt","steel, zinc",12.5,7,0],["42","Nut","",0.1,0,-3]])");
    const ProductEditor editor(file("p.bwp"));
    CsvExchange<ProductRecord>(productHeader()).Export(editor, file("out.csv"), progress);
    // A record holds the cost before the two taxes, but the CSV puts the cost last, so 12.5, 7, 0
    // comes out as 7,0,12.5. The tax of -3 has no apostrophe in front: the guard is for text
    // fields, not for numbers.
    EXPECT_EQ(fileBytes(file("out.csv")),
              "Product ID,Product Name,Description,Tax 1,Tax 2,Unit Cost\r\n"
              "\"0042\",Bolt,\"steel, zinc\",7,0,12.5\r\n"
              "42,Nut,,0,-3,0.1\r\n");
}

TEST_F(CsvExchangeTest, ImportsAFilePythonsCsvWrote)
{
    runOracle("csv_oracle.py",
              "write " + quoted(file("in.csv").string()) + " "
                  + quoted(R"([["Product ID","Product Name","Description","Tax 1","Tax 2","Unit Cost"],)"
                           R"(["0042","Bolt, hex","say \"hi\"","7","0","12.5"],)"
                           R"(["A1","Crème","","","","$12.50"],["B2"]])"));
    ProductEditor editor(file("p.bwp"));
    const CsvExchange<ProductRecord> exchange(productHeader());
    // Check only reads. Its result is passed to Import below, so what was reported and what is
    // stored come from the same findings.
    const auto check = exchange.Check(file("in.csv"));
    EXPECT_EQ(check.headerLine, 1u);
    EXPECT_TRUE(check.ownHeader);
    EXPECT_EQ(check.fitting, 3u);
    EXPECT_EQ(check.wrongShape, 0u);
    EXPECT_EQ(check.unreadableNumbers, 1u);
    EXPECT_EQ(check.missingNumbers, 3u);
    EXPECT_EQ(check.notes, (std::vector<std::string>{"line 3: Unit Cost \"$12.50\" is not a number",
                                                     "line 4: Tax 1, Tax 2, Unit Cost missing; set to 0"}));
    EXPECT_TRUE(check.needsConsent());
    // needsConsent only reports that a question is due; Import goes ahead without asking. All
    // three lines are stored, with 0 for the cost that could not be read.
    EXPECT_EQ(exchange.Import(file("in.csv"), check, editor, progress), 3u);
    EXPECT_EQ(dumpDataFile(file("p.bwp")), R"([["0042", "Bolt, hex", "say \"hi\"", 12.5, 7.0, 0.0], )"
                                           R"(["A1", "Crème", "", 0.0, 0.0, 0.0], ["B2", "", "", 0.0, 0.0, 0.0]])");
}

// Whichever folder flush fails, the import is either not there or there and says whether
// it reached the disk.
TEST_F(CsvExchangeTest, AnImportSaysWhenItsFolderFlushFailed)
{
    writeText(file("in.csv"), "P1,Bolt,,7,0,1\r\nP2,Nut,,7,0,2\r\n");
    const CsvExchange<ProductRecord> exchange(productHeader());
    const std::string imported = R"([["P1", "Bolt", "", 1.0, 7.0, 0.0], ["P2", "Nut", "", 2.0, 7.0, 0.0]])";
    bool toldUnflushed = false;
    // The first callback puts an empty product file in place, the second runs the import and hands
    // back its completion, and the third compares the file. Without a completion the file must
    // still be empty; with one it must hold both records.
    test::forEachFolderFlushFailure(
        [&] { writeDataFile(file("p.bwp"), "[]"); },
        [&] {
            ProductEditor editor(file("p.bwp"));
            OperationJournal::Completion made;
            EXPECT_EQ(exchange.Import(file("in.csv"), exchange.Check(file("in.csv")), editor, progress, &made), 2u);
            return made;
        },
        [&](std::size_t call, const std::optional<OperationJournal::Completion>& made) {
            EXPECT_EQ(dumpDataFile(file("p.bwp")), made ? imported : "[]") << call;
            // Remembers whether some failure struck after the records were in place. Without the
            // check on this flag the test could pass even if no import ever reported a missed
            // flush.
            toldUnflushed = toldUnflushed || (made && !made->flushed());
        });
    EXPECT_TRUE(toldUnflushed);
}

// A product line whose price or taxes no invoice could compute is left out with a note
// naming its line; the lines around it are imported.
TEST_F(CsvExchangeTest, AProductLineNoInvoiceCanComputeIsLeftOutByItsLine)
{
    writeText(file("in.csv"), "A,Largest,,0,0,21474836.47\r\n"
                              "B,Past the cents,,0,0,21474837\r\n"
                              "C,Huge,,0,0,1e12\r\n"
                              "D,Huger,,0,0,1e30\r\n"
                              "E,Negative,,0,0,-1e30\r\n"
                              "F,Taxed away,,1e12,0,2.5\r\n"
                              "G,Discounted away,,0,-1e30,2.5\r\n"
                              "H,Not a number,,0,0,nan\r\n"
                              "I,Fine,,7,0,12.5\r\n");
    ProductEditor editor(file("p.bwp"));
    const CsvExchange<ProductRecord> exchange(productHeader());
    const auto check = exchange.Check(file("in.csv"));
    // The fitting lines are A, H and I. Line H counts as unreadable and not as too large: "nan" is
    // no number, so the product is kept with a cost of 0.
    EXPECT_EQ(check.fitting, 3u);
    EXPECT_EQ(check.tooLarge, 6u);
    EXPECT_EQ(check.unreadableNumbers, 1u);
    EXPECT_TRUE(check.needsConsent());
    // Each note names the column at fault and repeats the value as the file spells it, so 1e12 is
    // not written out in full.
    EXPECT_EQ(check.notes,
              (std::vector<std::string>{
                  "line 2: Unit Cost 21474837 is too large for an invoice to compute; the line is left out",
                  "line 3: Unit Cost 1e12 is too large for an invoice to compute; the line is left out",
                  "line 4: Unit Cost 1e30 is too large for an invoice to compute; the line is left out",
                  "line 5: Unit Cost -1e30 is too large for an invoice to compute; the line is left out",
                  "line 6: Tax 1 1e12 is too large for an invoice to compute; the line is left out",
                  "line 7: Tax 2 -1e30 is too large for an invoice to compute; the line is left out",
                  "line 8: Unit Cost \"nan\" is not a number"}));
    EXPECT_EQ(exchange.Import(file("in.csv"), check, editor, progress), 3u);
    EXPECT_EQ(dumpDataFile(file("p.bwp")), R"([["A", "Largest", "", 21474836.47, 0.0, 0.0], )"
                                           R"(["H", "Not a number", "", 0.0, 0.0, 0.0], ["I", "Fine", "", 12.5, 7.0, 0.0]])");
}

TEST_F(CsvExchangeTest, ABareQuoteInAFieldLosesNoCustomer)
{
    writeText(file("in.csv"), "Ann,12\" Pipe Supply,,,,,\r\nBob,Acme,,,,,\r\nCy,5 1/2\" Nails,,,,,\r\n"
                              "Di,Oak,,,,,\r\nEd,Elm,,,,,\r\n");
    CustomerEditor editor(file("c.bwc"));
    const CsvExchange<CustomerRecord> exchange(customerHeader());
    const auto check = exchange.Check(file("in.csv"));
    EXPECT_EQ(check.fitting, 5u);
    EXPECT_FALSE(check.needsConsent());
    EXPECT_EQ(exchange.Import(file("in.csv"), check, editor, progress), 5u);
    EXPECT_EQ(dumpDataFile(file("c.bwc")),
              R"([["Ann", "12\" Pipe Supply", "", "", "", "", ""], ["Bob", "Acme", "", "", "", "", ""], )"
              R"(["Cy", "5 1/2\" Nails", "", "", "", "", ""], ["Di", "Oak", "", "", "", "", ""], )"
              R"(["Ed", "Elm", "", "", "", "", ""]])");
}

// An import ended at any write leaves none of its records, and never a torn one.
TEST_F(CsvExchangeTest, AnImportEndedAtAnyWriteIsWholeOrNotThere)
{
    // The program folder is a setting of the whole process, so the old value is kept here and put
    // back after the run for the tests that follow.
    const std::filesystem::path programFolder = ProgramFolder::path();
    ProgramFolder::setForTesting(folder.path());
    std::string csv;
    for (int i = 0; i < 40; ++i)
        csv += "Person " + std::to_string(i) + ",Company,,,,,\r\n";
    const std::size_t points = test::expectBeforeOrAfterAtEveryCrash(
        folder.path(),
        [&] {
            // Each round starts from an emptied folder, so nothing left by the previous
            // interrupted import can affect the next one.
            for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
                std::filesystem::remove_all(entry.path());
            writeDataFile(file("c.bwc"), R"([["Old"]])");
            writeText(file("in.csv"), csv);
        },
        [&] {
            CustomerEditor editor(file("c.bwc"));
            const CsvExchange<CustomerRecord> exchange(customerHeader());
            exchange.Import(file("in.csv"), exchange.Check(file("in.csv")), editor, progress);
        },
        [&] { CustomerEditor reopened(file("c.bwc")); });
    ProgramFolder::setForTesting(programFolder);
    // Guards against a run that found hardly anything to interrupt and so proved nothing.
    EXPECT_GE(points, 3u);
}

TEST_F(CsvExchangeTest, AnUnclosedQuoteImportsNothing)
{
    // The quote before Bob never closes and would swallow Cy's line too. Check throws for the
    // whole file, so not even Ann, whose line is complete, can be imported.
    writeText(file("in.csv"), "Ann,Acme,,,,,\r\n\"Bob,Elm,,,,,\r\nCy,Oak,,,,,\r\n");
    const CsvExchange<CustomerRecord> exchange(customerHeader());
    EXPECT_THROW(exchange.Check(file("in.csv")), CsvError);
}

// A NUL byte is no text: a file holding one anywhere is refused whole, so no name is
// stored with one inside it.
TEST_F(CsvExchangeTest, ANulByteAnywhereImportsNothing)
{
    using namespace std::string_literals;
    // The s suffix keeps the bytes after each NUL, which a plain literal converted to std::string
    // would lose. The NUL stands in a bare field, in a quoted field, as a whole field of a file
    // with a byte-order mark, and after the last line end.
    const std::string texts[] = {"Ann,Acme,,,,,\r\nB\0b,Elm,,,,,\r\n"s, "\"Ann\0\",Acme,,,,,\r\n"s,
                                 "\xEF\xBB\xBFZo\xC3\xAB,Oak,,,,,\r\nCy,\0,,,,,\r\n"s, "Ann,Acme,,,,,\r\n\0"s};
    for (const std::string& text : texts) {
        writeText(file("in.csv"), text);
        const CsvExchange<CustomerRecord> exchange(customerHeader());
        // The message gives the size because a text with a NUL inside does not print well.
        EXPECT_THROW(exchange.Check(file("in.csv")), CsvError) << text.size();
    }
}

TEST_F(CsvExchangeTest, LineBreaksInFieldsBecomeBlanksOrFillTheEmptyLinesAfterThem)
{
    writeText(file("in.csv"),
              "\"Ann\r\nSmith\",\"Acme\r\n1 Main St\r\nSuite 4\",,,,,Springfield\r\n"
              "Bob,\"Acme\nWest\",2 Elm St,,,,\r\n"
              "Cy,Oak,,,,,\"Box 1\r\nBox 2\"\r\n");
    CustomerEditor editor(file("c.bwc"));
    const CsvExchange<CustomerRecord> exchange(customerHeader());
    const auto check = exchange.Check(file("in.csv"));
    // Counts the fields that hold a break, not the breaks: the first company holds two but counts
    // once.
    EXPECT_EQ(check.lineBreaks, 4u);
    EXPECT_EQ(check.notes.front(), "line 1: Contact Name holds a line break");
    EXPECT_FALSE(check.needsConsent());
    exchange.Import(file("in.csv"), check, editor, progress);
    // The extra lines of the first company move into the empty Addr Line2 and Addr Line3. Bob's
    // Addr Line2 is already filled, and Cy's break is in the last field with no line after it, so
    // both become blanks. A break in a contact name also becomes a blank.
    EXPECT_EQ(dumpDataFile(file("c.bwc")),
              R"([["Ann Smith", "Acme", "1 Main St", "Suite 4", "", "", "Springfield"], )"
              R"(["Bob", "Acme West", "2 Elm St", "", "", "", ""], ["Cy", "Oak", "", "", "", "", "Box 1 Box 2"]])");

    // A product has no address lines to spread into, so a break becomes one blank in every text
    // field, whether it was CR LF or LF alone.
    writeText(file("p.csv"), "\"A\r\n1\",\"Bolt\nhex\",\"long\r\nthin\",7,0,1\r\n");
    ProductEditor products(file("p.bwp"));
    const CsvExchange<ProductRecord> productExchange(productHeader());
    const auto productCheck = productExchange.Check(file("p.csv"));
    EXPECT_EQ(productCheck.lineBreaks, 3u);
    productExchange.Import(file("p.csv"), productCheck, products, progress);
    EXPECT_EQ(dumpDataFile(file("p.bwp")), R"([["A 1", "Bolt hex", "long thin", 1.0, 7.0, 0.0]])");
}

// One product CSV and what Check must find in it. Lines are counted from 1, and headerLine is
// empty when no line is taken for a header.
struct ShapeCase {
    const char* name;
    const char* text;
    std::size_t fitting;
    std::size_t wrongShape;
    std::optional<std::size_t> headerLine;
    bool consent;
};

class ProductShapes : public CsvExchangeTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ProductShapes, WhatDoesNotFitIsFoundBeforeAnythingIsWritten)
{
    const ShapeCase& shape = GetParam();
    writeText(file("in.csv"), shape.text);
    const auto check = CsvExchange<ProductRecord>(productHeader()).Check(file("in.csv"));
    EXPECT_EQ(check.fitting, shape.fitting);
    EXPECT_EQ(check.wrongShape, shape.wrongShape);
    EXPECT_EQ(check.headerLine, shape.headerLine);
    EXPECT_EQ(check.needsConsent(), shape.consent);
    // Check must not create the data file, since the user may still say no.
    EXPECT_EQ(std::filesystem::exists(file("p.bwp")), false);
}

// Extra fields make a line unfit only when they hold something: ten_fields loses its second line,
// while trailing empty columns are accepted without a question. With semicolons each line is one
// single field, so it fits as an id without numbers and needs consent. In customer_file the seven
// filled column names do not fit a product, but the customer below them does, because its extra
// field is empty.
INSTANTIATE_TEST_SUITE_P(
    Csv, ProductShapes,
    ::testing::Values(
        ShapeCase{"ten_fields", "A,Bolt,,7,0,1\r\nB,Nut,,7,0,1,x,y,z,w\r\n", 1, 1, std::nullopt, true},
        ShapeCase{"empty_columns_after", "A,Bolt,,7,0,1,,,\r\n", 1, 0, std::nullopt, false},
        ShapeCase{"semicolons", "A;Bolt;;7;0;1\r\nB;Nut;;7;0;1\r\n", 2, 0, std::nullopt, true},
        ShapeCase{"other_tax_names", "Product ID,Product Name,Description,VAT,GST,Unit Cost\r\nA,Bolt,,7,0,1\r\n",
                  1, 0, 1, true},
        ShapeCase{"own_header", "product id,Product Name,Description,Tax 1,Tax 2,Unit Cost\r\nA,Bolt,,7,0,1\r\n",
                  1, 0, 1, false},
        ShapeCase{"customer_file", "Contact Name,Company or Addr Line1,Addr Line2,Addr Line3,Addr Line4,Addr Line5,"
                                   "Addr Line6\r\nAnn,Acme,,,,,\r\n",
                  1, 1, std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CsvExchangeTest, AHeaderOfAnotherFileIsNoCustomer)
{
    writeText(file("in.csv"), "CONTACT NAME,Company or Addr Line1,Addr Line2,Addr Line3,Addr Line4,Addr Line5,"
                              "Addr Line6\r\nAnn,Acme,,,,,\r\n");
    const auto check = CsvExchange<CustomerRecord>(customerHeader()).Check(file("in.csv"));
    // Column names are matched without regard to case, so CONTACT NAME is still the editor's own
    // header.
    EXPECT_EQ(check.headerLine, 1u);
    EXPECT_EQ(check.fitting, 1u);
    writeText(file("p.csv"), "Product ID,Product Name,Description,Tax 1,Tax 2,Unit Cost\r\nA,Bolt,,7,0,1\r\n");
    const auto products = CsvExchange<CustomerRecord>(customerHeader()).Check(file("p.csv"));
    // With six fields the product header is merely a short customer line, so both lines count as
    // fitting.
    EXPECT_EQ(products.fitting, 2u);
    EXPECT_EQ(products.headerLine, std::nullopt) << "a column name holds a digit";
}

TEST_F(CsvExchangeTest, LettersAWindows1252FileCannotStoreAreListedByLineBeforeAnythingIsWritten)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t unstorable;
        const char* letters;
    };
    const std::string lines = "Zofia Łukasiewicz,Gdańsk ul. Długa,,,,,\r\n"
                              "Jürgen Müller,Café Crème,,,,,\r\n"
                              "Ann,Łask,Łódź,,,,\r\n";
    // The same lines are tried with and without a byte-order mark and must give the same result.
    // The last case is already Windows-1252, so each of its bytes has a place in the data file and
    // nothing is reported.
    const Case cases[] = {
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + lines, 4, "Łńłź"},
        {"UTF-8 without one", lines, 4, "Łńłź"},
        {"Windows-1252", "J\xFCrgen M\xFCller,Caf\xE9 \x80,,,,,\r\n", 0, ""},
    };
    for (const Case& c : cases) {
        writeText(file("in.csv"), c.text);
        const auto check = CsvExchange<CustomerRecord>(customerHeader()).Check(file("in.csv"));
        EXPECT_EQ(check.unstorable, c.unstorable) << c.name;
        EXPECT_EQ(check.unstorableLetters, c.letters) << c.name;
        EXPECT_EQ(check.needsConsent(), c.unstorable != 0) << c.name;
        if (c.unstorable != 0) {
            EXPECT_EQ(check.notes, (std::vector<std::string>{
                                       "line 1: Contact Name holds letters a Windows-1252 file cannot store",
                                       "line 1: Company or Addr Line1 holds letters a Windows-1252 file cannot store",
                                       "line 3: Company or Addr Line1 holds letters a Windows-1252 file cannot store",
                                       "line 3: Addr Line2 holds letters a Windows-1252 file cannot store"}))
                << c.name;
        }
        EXPECT_FALSE(std::filesystem::exists(file("c.bwc"))) << c.name;
    }
}

// How an import reads a file: lines shorter than a record, lines longer than one, another
// program's header row, and texts this editor's export wrote.
struct ImportCase {
    const char* name;
    bool products;
    // The CSV file, or when it is empty the file this editor exports from records.
    const char* csv;
    // The records exported; also what the import gives back when imported is empty.
    const char* records;
    const char* imported;
    // Import must return this same number. Short lines are part of it, lines of the wrong shape
    // are not.
    std::size_t fitting;
    std::size_t shortLines;
    std::size_t missingNumbers;
    std::size_t wrongShape;
    std::optional<std::size_t> headerLine;
    bool consent;
};

// Runs one ImportCase for either record type. run is a template because the type is fixed when
// compiling, while the case chooses it by its products flag.
class Imports : public CsvExchangeTest, public ::testing::WithParamInterface<ImportCase> {
protected:
    template <class Record>
    void run(const std::vector<std::string>& header, const std::string& extension)
    {
        const ImportCase& c = GetParam();
        const CsvExchange<Record> exchange(header);
        // An empty csv makes this a round trip: the records are stored, exported to in.csv and
        // then imported like any other file.
        if (*c.csv == '\0') {
            writeDataFile(file("source" + extension), c.records);
            exchange.Export(RecordEditor<Record>(file("source" + extension)), file("in.csv"), progress);
        } else {
            writeText(file("in.csv"), c.csv);
        }
        const auto check = exchange.Check(file("in.csv"));
        EXPECT_EQ(check.fitting, c.fitting);
        EXPECT_EQ(check.shortLines, c.shortLines);
        EXPECT_EQ(check.missingNumbers, c.missingNumbers);
        EXPECT_EQ(check.wrongShape, c.wrongShape);
        EXPECT_EQ(check.headerLine, c.headerLine);
        // Only an exported file carries exactly the editor's own header. None of the handwritten
        // files here does, even where a foreign header is recognised.
        EXPECT_EQ(check.ownHeader, *c.csv == '\0');
        EXPECT_EQ(check.needsConsent(), c.consent);
        EXPECT_FALSE(std::filesystem::exists(file("target" + extension))) << "nothing written before the question";
        RecordEditor<Record> target(file("target" + extension));
        EXPECT_EQ(exchange.Import(file("in.csv"), check, target, progress), c.fitting);
        // With no expected text given, the imported file must hold the same records as the one
        // that was exported.
        EXPECT_EQ(dumpDataFile(file("target" + extension)),
                  *c.imported == '\0' ? dumpDataFile(file("source" + extension)) : std::string(c.imported));
    }
};

TEST_P(Imports, GiveWhatTheFileHolds)
{
    if (GetParam().products)
        run<ProductRecord>(productHeader(), ".bwp");
    else
        run<CustomerRecord>(customerHeader(), ".bwc");
}

// A short customer line needs no consent, since missing address lines are just empty, but a short
// product line does, because its missing numbers become 0: A1 lacks three and A2 lacks two, which
// makes the 5 in product_short_lines. In customer_long_line only Ann is left out, as her eighth
// field holds an x while Bob's extra fields are empty. A foreign header is skipped but needs
// consent, and two lines of plain names are both kept as customers.
INSTANTIATE_TEST_SUITE_P(
    Csv, Imports,
    ::testing::Values(
        ImportCase{"customer_short_lines", false, "Ann Short,Short Co\r\nBen Short,Short Two\r\n", "",
                   R"([["Ann Short", "Short Co", "", "", "", "", ""], ["Ben Short", "Short Two", "", "", "", "", ""]])",
                   2, 2, 0, 0, std::nullopt, false},
        ImportCase{"customer_names_only", false, "Ann\r\nBen\r\n", "",
                   R"([["Ann", "", "", "", "", "", ""], ["Ben", "", "", "", "", "", ""]])", 2, 2, 0, 0, std::nullopt,
                   false},
        ImportCase{"customer_long_line", false, "Ann,Acme,,,,,,x\r\nBob,Oak,,,,,,,\r\nCy,Elm 2\r\n", "",
                   R"([["Bob", "Oak", "", "", "", "", ""], ["Cy", "Elm 2", "", "", "", "", ""]])", 2, 1, 0, 1,
                   std::nullopt, true},
        ImportCase{"customer_foreign_header", false,
                   "Name,Company,Street,City,State,Zip,Country\r\n"
                   "Ann Smith,Acme,1 Main St,Springfield,IL,62701,USA\r\n",
                   "", R"([["Ann Smith", "Acme", "1 Main St", "Springfield", "IL", "62701", "USA"]])", 1, 0, 0, 0, 1,
                   true},
        ImportCase{"customer_short_foreign_header", false, "Name,Company,Street\r\nAnn Smith,Acme,1 Main St\r\n", "",
                   R"([["Ann Smith", "Acme", "1 Main St", "", "", "", ""]])", 1, 1, 0, 0, 1, true},
        ImportCase{"customer_names_above_names", false, "Acme Ltd,Main Street\r\nBob Jones,Oak Lane\r\n", "",
                   R"([["Acme Ltd", "Main Street", "", "", "", "", ""], ["Bob Jones", "Oak Lane", "", "", "", "", ""]])",
                   2, 2, 0, 0, std::nullopt, false},
        ImportCase{"customer_apostrophes", false, "",
                   R"([["'=Not a formula","'+44 20 7946 0000","'-dash","O'Brien Ltd","'quoted'","''@twice","="]])", "",
                   1, 0, 0, 0, 1, false},
        ImportCase{"product_short_lines", true, "A1,Bolt\r\nA2,Nut,M8,7\r\n", "",
                   R"([["A1", "Bolt", "", 0.0, 0.0, 0.0], ["A2", "Nut", "M8", 0.0, 7.0, 0.0]])", 2, 2, 5, 0,
                   std::nullopt, true},
        ImportCase{"product_long_line", true, "A1,Bolt,,7,0,1,x\r\nA2,Nut,,7,0,2,,\r\n", "",
                   R"([["A2", "Nut", "", 2.0, 7.0, 0.0]])", 1, 0, 0, 1, std::nullopt, true},
        ImportCase{"product_foreign_header", true, "Item,Name\r\nA1,Bolt\r\n", "",
                   R"([["A1", "Bolt", "", 0.0, 0.0, 0.0]])", 1, 1, 3, 0, 1, true},
        ImportCase{"product_apostrophes", true, "", R"([["'=1","'+x","'-dash",1,2,3]])", "", 1, 0, 0, 0, 1,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CsvExchangeTest, TheFindingsAreBounded)
{
    std::string text;
    // The cost is quoted so that its decimal comma does not split the field; it arrives whole as
    // "12,50" and fails as a number.
    for (int i = 0; i < 3000; ++i)
        text += "P" + std::to_string(i) + ",Bolt,,7,0,\"12,50\"\r\n";
    writeText(file("in.csv"), text);
    const auto check = CsvExchange<ProductRecord>(productHeader()).Check(file("in.csv"));
    EXPECT_EQ(check.unreadableNumbers, 3000u);
    // The notes stop at MaxNotes, but the count above still covers all 3000 lines and notesLeftOut
    // makes up the difference, so the user can be told the full extent.
    EXPECT_EQ(check.notes.size(), CsvExchange<ProductRecord>::MaxNotes);
    EXPECT_EQ(check.notesLeftOut, 3000u - CsvExchange<ProductRecord>::MaxNotes);
    EXPECT_EQ(check.notes.front(), "line 1: Unit Cost \"12,50\" is not a number");
    EXPECT_TRUE(check.needsConsent());
}

TEST_F(CsvExchangeTest, ExportAndImportGiveBackEveryField)
{
    writeDataFile(file("c.bwc"), customers);
    const CustomerEditor source(file("c.bwc"));
    const CsvExchange<CustomerRecord> exchange(customerHeader());
    exchange.Export(source, file("out.csv"), progress);
    CustomerEditor copy(file("copy.bwc"));
    EXPECT_EQ(exchange.Import(file("out.csv"), exchange.Check(file("out.csv")), copy, progress), 2u);
    // Comparing the bytes of the two data files is stricter than comparing their records as JSON.
    EXPECT_EQ(fileBytes(file("copy.bwc")), fileBytes(file("c.bwc")));
}

TEST_F(CsvExchangeTest, IdsASpreadsheetWouldChangeOrRunComeBackUnchanged)
{
    // The delimiter x is needed because the text holds a closing bracket followed by a quote,
    // which would end a plain raw string. The ids are ones a spreadsheet would alter: 0042 would
    // lose its zeros and 1E5 would become 100000.
    writeDataFile(file("p.bwp"), R"x([["0042","=HYPERLINK(1)","+7 days",1,2,3],["1E5","@SUM","-5",0,0,0],)x"
                                 R"(["+7","x","y",0,0,0]])");
    const ProductEditor source(file("p.bwp"));
    const CsvExchange<ProductRecord> exchange(productHeader());
    exchange.Export(source, file("out.csv"), progress);
    // In the CSV the guard is visible on every text that starts with =, +, - or @, ids included.
    // 0042 and 1E5 have no apostrophe, and the numbers are written plainly.
    EXPECT_EQ(runOracle("csv_oracle.py", "read " + quoted(file("out.csv").string())),
              R"([["Product ID", "Product Name", "Description", "Tax 1", "Tax 2", "Unit Cost"], )"
              R"x(["0042", "'=HYPERLINK(1)", "'+7 days", "2", "3", "1"], ["1E5", "'@SUM", "'-5", "0", "0", "0"], )x"
              R"(["'+7", "x", "y", "0", "0", "0"]])");
    ProductEditor copy(file("copy.bwp"));
    exchange.Import(file("out.csv"), exchange.Check(file("out.csv")), copy, progress);
    // The import takes the apostrophes off again, so the copy matches the source byte for byte.
    EXPECT_EQ(fileBytes(file("copy.bwp")), fileBytes(file("p.bwp")));
}

TEST_F(CsvExchangeTest, ExportRefusesDataFilesAndKeepsAnOldTargetWhole)
{
    writeDataFile(file("c.bwc"), customers);
    const CustomerEditor editor(file("c.bwc"));
    const CsvExchange<CustomerRecord> exchange(customerHeader());
    // The ending alone decides, in either case and whether or not the target exists. The first
    // target is the very file being exported, which would otherwise be overwritten with CSV text.
    for (const char* target : {"c.bwc", "x.BWP", "y.bwl"})
        EXPECT_THROW(exchange.Export(editor, file(target), progress), EditorRefusal) << target;
    std::filesystem::create_directory(file("locked"));
    test::writeDataFile(file("locked/old.bwc"), customers);
    std::filesystem::rename(file("locked/old.bwc"), file("locked/old.csv"));
    const std::string old = fileBytes(file("locked/old.csv"));
    namespace fs = std::filesystem;
    // Anyone may write the old target itself: only the folder's lock may keep it whole.
    fs::permissions(file("locked/old.csv"), fs::perms::group_write | fs::perms::others_write, fs::perm_options::add);
    // Without write permission on the folder no file can be created, renamed or removed in it,
    // though the old target itself stays writable.
    fs::permissions(file("locked"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const test::AnotherAccount other;
    // An account with full rights ignores permission bits, and then the export would succeed and
    // prove nothing.
    if (test::writableToThisAccount(file("locked")))
        GTEST_SKIP() << "no other account here: permissions do not stop writes";
    EXPECT_THROW(exchange.Export(editor, file("locked/old.csv"), progress), std::exception);
    // The failed export must not have emptied or partly rewritten the old file before it gave up.
    EXPECT_EQ(fileBytes(file("locked/old.csv")), old);
}

} // namespace
} // namespace bexa
