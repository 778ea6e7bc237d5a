#include "dataeditor/CsvExchange.h"
#include "dataeditor/CsvFormat.h"
#include "dataeditor/EditorRefusal.h"
#include "dataeditor/tests/DataFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace bexa {
namespace {

using test::dumpDataFile;
using test::fileBytes;
using test::quoted;
using test::runOracle;
using test::writeDataFile;

using Rows = std::vector<std::vector<std::string>>;

TEST(CsvFormat, QuotesWhatWouldBreakAFieldAndKeepsLeadingZeros)
{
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
    EXPECT_EQ(CsvFormat::line({"a", "b,c", ""}), "a,\"b,c\",\r\n");
}

TEST(CsvFormat, NumbersUseAPointAndTheShortestForm)
{
    const std::pair<double, const char*> cases[] = {{7, "7"}, {0, "0"}, {12.5, "12.5"},
                                                    {1234.5678, "1234.5678"}, {-3.25, "-3.25"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(CsvFormat::number(value), text);
        EXPECT_EQ(CsvFormat::readNumber(text), value);
    }
    for (const char* text : {"$12.50", "12,50", "abc", ""})
        EXPECT_FALSE(CsvFormat::readNumber(text)) << text;
}

TEST(CsvFormat, ReadsFieldsInTheirPlaces)
{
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

class CsvExchangeTest : public ::testing::Test {
protected:
    std::filesystem::path file(const std::string& name) const { return folder.path() / name; }
    static std::vector<std::string> customerHeader()
    {
        return {CustomerCsvHeader.begin(), CustomerCsvHeader.end()};
    }
    static std::vector<std::string> productHeader()
    {
        return {"Product ID", "Product Name", "Description", "Tax 1", "Tax 2", "Unit Cost"};
    }

    test::TestCaseFolder folder{"dataeditor-csv"};
    SilentProgress progress;
};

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
    EXPECT_NE(fileBytes(file("out.csv")).find("\r\nJ\xFCrgen M\xFCller,"), std::string::npos)
        << "Windows-1252, CR LF";
}

TEST_F(CsvExchangeTest, ExportedProductsCarryNumbersWithAPoint)
{
    writeDataFile(file("p.bwp"), R"([["0042","Bolt","steel, zinc",12.5,7,0],["42","Nut","",0.1,0,-3]])");
    const ProductEditor editor(file("p.bwp"));
    CsvExchange<ProductRecord>(productHeader()).Export(editor, file("out.csv"), progress);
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
    const auto result = CsvExchange<ProductRecord>(productHeader())
                            .Import(fileBytes(file("in.csv")), editor, progress);
    EXPECT_EQ(result.imported, 3u);
    ASSERT_EQ(result.zeroed.size(), 1u);
    EXPECT_EQ(result.zeroed[0].record, 3u);
    EXPECT_EQ(result.zeroed[0].column, "Unit Cost");
    EXPECT_EQ(dumpDataFile(file("p.bwp")),
              R"([["0042", "Bolt, hex", "say \"hi\"", 12.5, 7.0, 0.0], ["A1", "Crème", "", 0.0, 0.0, 0.0], )"
              R"(["B2", "", "", 0.0, 0.0, 0.0]])");
}

TEST_F(CsvExchangeTest, ExportAndImportGiveBackEveryField)
{
    writeDataFile(file("c.bwc"), customers);
    const CustomerEditor source(file("c.bwc"));
    const CsvExchange<CustomerRecord> exchange(customerHeader());
    exchange.Export(source, file("out.csv"), progress);
    CustomerEditor copy(file("copy.bwc"));
    EXPECT_EQ(exchange.Import(fileBytes(file("out.csv")), copy, progress).imported, 2u);
    EXPECT_EQ(fileBytes(file("copy.bwc")), fileBytes(file("c.bwc")));
}

TEST_F(CsvExchangeTest, ExportRefusesDataFilesAndKeepsAnOldTargetWhole)
{
    writeDataFile(file("c.bwc"), customers);
    const CustomerEditor editor(file("c.bwc"));
    const CsvExchange<CustomerRecord> exchange(customerHeader());
    for (const char* target : {"c.bwc", "x.BWP", "y.bwl"})
        EXPECT_THROW(exchange.Export(editor, file(target), progress), EditorRefusal) << target;
    std::filesystem::create_directory(file("locked"));
    test::writeDataFile(file("locked/old.bwc"), customers);
    std::filesystem::rename(file("locked/old.bwc"), file("locked/old.csv"));
    const std::string old = fileBytes(file("locked/old.csv"));
    std::filesystem::permissions(file("locked"), std::filesystem::perms::owner_read
                                                     | std::filesystem::perms::owner_exec);
    if (::access(file("locked").c_str(), W_OK) == 0)
        GTEST_SKIP() << "running as root: permissions do not stop writes";
    EXPECT_THROW(exchange.Export(editor, file("locked/old.csv"), progress), std::exception);
    EXPECT_EQ(fileBytes(file("locked/old.csv")), old);
}

} // namespace
} // namespace bexa
