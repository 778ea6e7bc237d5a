/*
 * Fills a table of mailing labels from customer files and checks the sort order, the packing of
 * address lines and the report of labels that lose text. The fixture writes customers given as
 * JSON to a data file, reads them back and lets MailingLabels::Fill load the table; Fill also
 * reports progress and returns the labels whose sixth line found no room. That result goes on to
 * RowsLosingLines, together with the fields a stock leaves off. The last two tests use the line
 * packing and the table without a file.
 */
#include "dataeditor/LabelTable.h"
#include "dataeditor/MailingLabels.h"
#include "dataeditor/tests/DataFixture.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

using test::writeDataFile;

class MailingLabelsTest : public ::testing::Test {
protected:
    // The labels of the customers (JSON as data_fixture.py takes it): each label's name.
    std::vector<std::string> namesOnLabels(const std::string& customers)
    {
        writeDataFile(file, customers);
        const CustomerFile data(file);
        // The table and dropped are given anew by each call, but progress only grows, so its check
        // holds for a single call in a test.
        dropped = MailingLabels::Fill(table, data, [this](std::size_t done) { progress.push_back(done); });
        std::vector<std::string> names;
        for (std::size_t i = 0; i < table.RecordCount(); ++i)
            names.emplace_back(table.Value(i, "Cust Name"));
        return names;
    }

    test::TestCaseFolder folder{"dataeditor-labels"};
    // Built from folder, so it has to be declared after it.
    std::filesystem::path file = folder.path() / "c.bwc";
    LabelTable table;
    std::vector<std::size_t> dropped;
    std::vector<std::size_t> progress;
};

TEST_F(MailingLabelsTest, SortsByTheLastWordAndOneWordNamesLast)
{
    EXPECT_EQ(namesOnLabels(R"([["Jane Doe"],["Acme"],["John Adams"]])"),
              (std::vector<std::string>{"John Adams", "Jane Doe", "Acme"}));
    EXPECT_EQ(progress, (std::vector<std::size_t>{1, 2, 3}));
    // The sort key is the last word with the blank before it, followed by the whole name. A blank
    // sorts before letters, which puts names of several words ahead of a single word such as
    // "Acme".
    EXPECT_EQ(table.Value(0, "Last Name"), " AdamsJohn Adams");
}

TEST_F(MailingLabelsTest, IgnoresCaseAndKeepsFileOrderForEqualNames)
{
    // Twelve customers of one name: record 10 follows record 2 whatever the digits.
    std::string customers = R"([["zoe baker","first"],)";
    for (int i = 1; i <= 12; ++i)
        customers += R"(["Sam Lee",")" + std::to_string(i) + R"("],)";
    customers += R"(["Al LEE","last"]])";
    namesOnLabels(customers);
    ASSERT_EQ(table.RecordCount(), 14u);
    EXPECT_EQ(table.Value(0, "Cust Name"), "zoe baker");
    // It stands last in the file but sorts before the Sam Lees: the last words are equal without
    // case, so the whole name decides, and "al" comes before "sam".
    EXPECT_EQ(table.Value(1, "Cust Name"), "Al LEE");
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(table.Value(i + 2, "Address1"), std::to_string(i + 1));
}

TEST_F(MailingLabelsTest, ATildeIsAnOrdinaryCharacter)
{
    // "Ann~Bell" has no blank and so sorts as one word, at the end. "~" comes after the letters,
    // which puts "~Hardy" behind "Bell".
    EXPECT_EQ(namesOnLabels(R"([["Tom ~Hardy","1 Elm St"],["Ann Bell"],["Ann~Bell"]])"),
              (std::vector<std::string>{"Ann Bell", "Tom ~Hardy", "Ann~Bell"}));
    EXPECT_EQ(table.Value(1, "Address1"), "1 Elm St");
}

TEST_F(MailingLabelsTest, AnEmptyFileGivesNoLabels)
{
    EXPECT_TRUE(namesOnLabels("[]").empty());
    EXPECT_TRUE(dropped.empty());
}

TEST_F(MailingLabelsTest, TheSixthLineMovesUpAndOnlyAFullAddressLosesOne)
{
    // Empty and blank lines are squeezed out and the rest move up in order. Only the first
    // customer has text in all six lines, so only its "l6" is lost.
    namesOnLabels(R"([["A Full","l1","l2","l3","l4","l5","l6"],)"
                  R"(["B Gap","Co","","street","  ","","town"],)"
                  R"(["C Six","","","","","","only six"]])");
    const auto lines = [this](std::size_t row) {
        std::vector<std::string> result;
        for (const char* field : {"Address1", "Address2", "Address3", "Address4", "Address5"})
            result.emplace_back(table.Value(row, field));
        return result;
    };
    EXPECT_EQ(lines(0), (std::vector<std::string>{"l1", "l2", "l3", "l4", "l5"}));
    EXPECT_EQ(lines(1), (std::vector<std::string>{"Co", "street", "town", "", ""}));
    EXPECT_EQ(lines(2), (std::vector<std::string>{"only six", "", "", "", ""}));
    EXPECT_EQ(dropped, std::vector<std::size_t>{0});
}

// A label loses lines where its sixth line is on no label, or where a field the stock has
// no room for holds text; blanks are no text.
TEST_F(MailingLabelsTest, TheLabelsLosingLinesFollowTheFieldsLeftOff)
{
    namesOnLabels(R"([["Full Aa","l1","l2","l3","l4","l5","l6"],["Two Bb","Co","street"],["One Cc","Co"],)"
                  R"(["Blank Dd","Co","  "],["None Ee"]])");
    // Row 0 has already lost its sixth line and is listed whatever the stock. Leaving off Address2
    // and up adds the customer with a street, Address1 the remaining ones with "Co", and Cust Name
    // even the one without an address. The blank second line of "Blank Dd" does not count.
    const struct {
        std::vector<std::string> fieldsLeftOff;
        std::vector<std::size_t> rows;
    } cases[] = {
        {{}, {0}},
        {{"Address5"}, {0}},
        {{"Address2", "Address3", "Address4", "Address5"}, {0, 1}},
        {{"Address1", "Address2", "Address3", "Address4", "Address5"}, {0, 1, 2, 3}},
        {{"Cust Name", "Address1", "Address2", "Address3", "Address4", "Address5"}, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MailingLabels::RowsLosingLines(table, dropped, c.fieldsLeftOff), c.rows) << c.fieldsLeftOff.size();
}

TEST(MailingLabels, AddressLinesTable)
{
    using Lines = std::array<std::string, 6>;
    // The sixth line takes the room of any gap, wherever it is; dropped is set only when there is
    // no gap.
    const struct {
        Lines customer;
        std::array<std::string, 5> label;
        bool dropped;
    } cases[] = {
        {{"", "", "", "", "", ""}, {"", "", "", "", ""}, false},
        {{"a", "b", "c", "d", "e", ""}, {"a", "b", "c", "d", "e"}, false},
        {{"", "b", "c", "d", "e", "f"}, {"b", "c", "d", "e", "f"}, false},
        {{"a", "b", "", "d", "e", "f"}, {"a", "b", "d", "e", "f"}, false},
        {{"a", " ", "c", "", "", "f"}, {"a", "c", "f", "", ""}, false},
        {{"a", "b", "c", "d", "e", "f"}, {"a", "b", "c", "d", "e"}, true},
    };
    for (const auto& c : cases) {
        CustomerRecord customer;
        customer.Lines = c.customer;
        const MailingLabels::Address address = MailingLabels::AddressLines(customer);
        EXPECT_EQ(address.lines, c.label) << c.customer[0] << c.customer[1] << c.customer[5];
        EXPECT_EQ(address.dropped, c.dropped);
    }
}

TEST(LabelTable, KeepsInsertionOrderAndCutsFields)
{
    LabelTable table;
    // The first row has the higher sort key and yet stays first: the table does not sort, so
    // whoever fills it must insert in order.
    table.Insert({std::string(30, 'k'), "Zed", "z"});
    table.Insert({"a", std::string(35, 'n'), std::string(45, 'x')});
    ASSERT_EQ(table.RecordCount(), 2u);
    EXPECT_EQ(table.Value(0, "Cust Name"), "Zed");
    // Fields are cut to their widths: 25 characters for the last name, 30 for the customer's name
    // and 40 for an address line.
    EXPECT_EQ(table.Value(0, "Last Name").size(), 25u);
    EXPECT_EQ(table.Value(1, "Cust Name").size(), 30u);
    EXPECT_EQ(table.Value(1, "Address1").size(), 40u);
    EXPECT_EQ(table.Value(1, "No Such Field"), "");

    std::vector<QString> walked;
    for (table.First(); !table.Eof(); table.Next())
        walked.push_back(table.FieldText(QStringLiteral("Address1")));
    EXPECT_EQ(walked, (std::vector<QString>{QStringLiteral("z"), QString(40, QLatin1Char('x'))}));
    // Past the last row a field reads as empty text.
    EXPECT_EQ(table.FieldText(QStringLiteral("Address1")), QString());

    table.Empty();
    table.First();
    EXPECT_TRUE(table.Eof());
}

} // namespace
} // namespace bexa
