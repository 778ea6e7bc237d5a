/*
 * Tests the export of customer and product files to dBase tables. Source records usually start as
 * JSON, which a Python script encodes into a file; an editor opened on that file is handed to
 * DbfTable::Export. The result is then checked either against raw bytes or as JSON from a second
 * Python script that reads the table back. The number formatting is also tested directly, without
 * files. The tests share a fixture that supplies a folder and a fixed date, because the header
 * holds the export date.
 */
#include "dataeditor/DbfTable.h"
#include "dataeditor/EditorRefusal.h"
#include "dataeditor/tests/DataFixture.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

using test::fileBytes;
using test::quoted;
using test::runOracle;
using test::writeDataFile;

class DbfTableTest : public ::testing::Test {
protected:
    // The clock is global state, so the destructor clears the override; otherwise later tests in
    // the same process would still see this date.
    DbfTableTest() { Clock::setForTesting(DateTime::encodeDate(2026, 12, 17)); }
    ~DbfTableTest() override { Clock::setForTesting(std::nullopt); }

    std::filesystem::path file(const std::string& name) const { return folder.path() / name; }

    test::TestCaseFolder folder{"dataeditor-dbf"};
    SilentProgress progress;
};

TEST_F(DbfTableTest, WritesTheHeaderAndDescriptorsByteForByte)
{
    writeDataFile(file("p.bwp"), R"([["A1","Bolt","",12.3456,7.5,0]])");
    DbfTable::Export(ProductEditor(file("p.bwp")), file("p.dbf"), progress);
    const std::string bytes = fileBytes(file("p.dbf"));
    // The year is stored as an offset from 1900 (0x7E = 126) and the sizes are little-endian.
    // Header size is 32 + 6 * 32 + 1 = 225; record size is 1 + 15 + 50 + 50 + 5 + 5 + 10 = 136.
    // The explicit length 12 keeps the embedded zero bytes, which would otherwise end the string.
    const std::string header("\x03\x7E\x0C\x11" "\x01\x00\x00\x00" "\xE1\x00" "\x88\x00", 12);
    EXPECT_EQ(bytes.substr(0, 12), header) << "version, 2026-12-17, 1 record, 225, 136";
    EXPECT_EQ(bytes.substr(12, 17), std::string(17, '\0'));
    EXPECT_EQ(bytes[29], '\x03') << "language driver: Windows-1252";
    EXPECT_EQ(bytes.substr(30, 2), std::string(2, '\0'));
    // A descriptor has 11 bytes of zero-padded name, the type, 4 zero bytes, then width 10 and 4
    // decimals. UnitCost is the sixth field, hence the offset of five descriptors after the
    // header.
    const std::string unitCost("UnitCost\0\0\0F\0\0\0\0\x0A\x04", 18);
    EXPECT_EQ(bytes.substr(32 + 5 * 32, 18), unitCost);
    EXPECT_EQ(bytes.substr(32 + 5 * 32 + 18, 14), std::string(14, '\0'));
    EXPECT_EQ(bytes[224], '\x0D');
    EXPECT_EQ(bytes.size(), 225u + 136 + 1);
    // Skips the header, the record's one-byte deletion flag and 115 bytes of text fields. The JSON
    // gives the cost before the two taxes, but the table stores it last.
    EXPECT_EQ(bytes.substr(225 + 1 + 115, 20), " 7.50 0.00   12.3456");
    EXPECT_EQ(bytes.back(), '\x1A');
}

TEST_F(DbfTableTest, DbfreadReadsTheFieldsAndValues)
{
    // The second row gives only a name, so the other six fields must come back as empty strings.
    writeDataFile(file("c.bwc"), R"([["Jürgen Müller","Smith, Jones & Co","","","","","Line six"],["deleted"]])");
    DbfTable::Export(CustomerEditor(file("c.bwc")), file("c.dbf"), progress);
    EXPECT_EQ(runOracle("dbf_oracle.py", quoted(file("c.dbf").string())),
              R"({"fields": [["Name", "C", 30, 0], ["Company", "C", 40, 0], ["Address2", "C", 40, 0], )"
              R"(["Address3", "C", 40, 0], ["Address4", "C", 40, 0], ["Address5", "C", 40, 0], )"
              R"(["Address6", "C", 40, 0]], "records": [["Jürgen Müller", "Smith, Jones & Co", "", "", "", )"
              R"("", "Line six"], ["deleted", "", "", "", "", "", ""]]})");

    // 100000 with four decimals takes 11 characters, one more than UnitCost holds, so it is stored
    // with fewer decimals and still reads back as the same value.
    writeDataFile(file("p.bwp"), R"([["0042","Bolt","steel",12.3456,7.5,-3],["X","Y","",100000,0,0]])");
    DbfTable::Export(ProductEditor(file("p.bwp")), file("p.dbf"), progress);
    EXPECT_EQ(runOracle("dbf_oracle.py", quoted(file("p.dbf").string())),
              R"({"fields": [["ProdID", "C", 15, 0], ["Product", "C", 50, 0], ["Describe", "C", 50, 0], )"
              R"(["Tax1", "F", 5, 2], ["Tax2", "F", 5, 2], ["UnitCost", "F", 10, 4]], "records": )"
              R"([["0042", "Bolt", "steel", 7.5, -3.0, 12.3456], ["X", "Y", "", 0.0, 0.0, 100000.0]]})");
}

TEST_F(DbfTableTest, NumbersDropDecimalsUntilTheyFitAndNeverLoseDigits)
{
    const DbfTable::Field tax{"Tax1", 'F', 5, 2};
    const DbfTable::Field cost{"UnitCost", 'F', 10, 4};
    // Values are right-aligned to the field width. For example, 100 in a 5-wide field fails as
    // "100.00" and fits as "100.0"; 1234 has to drop both decimals. Digits past the cents may be
    // rounded away: 1234567.891 becomes "1234567.89". In contrast, 123.45 is refused below, since
    // "123.5" would alter the cents.
    const std::tuple<double, DbfTable::Field, const char*> cases[] = {
        {7.5, tax, " 7.50"},       {0, tax, " 0.00"},          {99.99, tax, "99.99"},
        {100, tax, "100.0"},       {-3, tax, "-3.00"},         {1234, tax, " 1234"},
        {12.3456, cost, "   12.3456"}, {123456.5, cost, "123456.500"}, {999999999, cost, " 999999999"},
        {12345678.9, cost, "12345678.9"}, {8.875, tax, " 8.88"},       {100.5, tax, "100.5"},
        {1234567.891, cost, "1234567.89"}, {12345678.0, cost, "12345678.0"}};
    for (const auto& [value, field, text] : cases)
        EXPECT_EQ(DbfTable::FitNumber(value, field), std::optional<std::string>(text)) << value;
    // Cents never change to make a number fit.
    for (const auto& [value, field] : {std::pair{123456.0, tax}, std::pair{-12345678901.0, cost},
                                       std::pair{12345678.99, cost}, std::pair{-1234567.89, cost},
                                       std::pair{123.45, tax}, std::pair{99999999.99, cost}})
        EXPECT_FALSE(DbfTable::FitNumber(value, field)) << value;
}

// The first record is valid and the second is not, so the failure comes after a good record, and
// the message counts records from 1.
TEST_F(DbfTableTest, ANumberThatCannotFitStopsTheExportNamingTheRecord)
{
    writeDataFile(file("p.bwp"), R"([["A","a","",1,0,0],["B","b","",1,123456,0]])");
    writeDataFile(file("old.bwp"), R"([["old","","",0,0,0]])");
    // Puts known bytes at the export target, so that the comparison at the end can show that
    // neither failed export touched them.
    std::filesystem::rename(file("old.bwp"), file("p.dbf"));
    const std::string old = fileBytes(file("p.dbf"));
    try {
        DbfTable::Export(ProductEditor(file("p.bwp")), file("p.dbf"), progress);
        FAIL();
    } catch (const DbfTable::FitError& error) {
        EXPECT_STREQ(error.what(), "Record 2: 123456 does not fit the dBase field Tax1.");
    }
    writeDataFile(file("p.bwp"), R"([["A","a","",1,0,0],["B","b","",12345678.99,0,0]])");
    try {
        DbfTable::Export(ProductEditor(file("p.bwp")), file("p.dbf"), progress);
        FAIL() << "12345678.99 was exported without its cents";
    } catch (const DbfTable::FitError& error) {
        EXPECT_STREQ(error.what(), "Record 2: 12345678.99 does not fit the dBase field UnitCost.");
    }
    EXPECT_EQ(fileBytes(file("p.dbf")), old) << "the old file stays whole";
    // Exporting onto the source file itself must be refused, as it would overwrite the records
    // being read.
    EXPECT_THROW(DbfTable::Export(ProductEditor(file("p.bwp")), file("p.bwp"), progress), EditorRefusal);
}

// Nothing writes e.bwc here, so the editor opens a path without a file. The table still needs its
// seven descriptors, the header terminator and the end-of-file byte: 32 + 224 + 1 + 1 = 258 bytes,
// with a record count of zero.
TEST_F(DbfTableTest, AnEmptyFileGivesTheFieldsAndNoRecords)
{
    DbfTable::Export(CustomerEditor(file("e.bwc")), file("e.dbf"), progress);
    const std::string bytes = fileBytes(file("e.dbf"));
    EXPECT_EQ(bytes.size(), 32u + 7 * 32 + 1 + 1);
    EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0'));
}

// NaN is the cost and Infinity the first tax. Both read back as null, while the 7 in the same
// record and the whole next record survive, so a bad number does not stop the export as an
// oversized one does.
TEST_F(DbfTableTest, ANumberOfADamagedRecordIsLeftEmptyAndCounted)
{
    writeDataFile(file("p.bwp"), R"([["A1","Bolt","",NaN,Infinity,7],["A2","Nut","",1,2,3]])");
    EXPECT_EQ(DbfTable::Export(ProductEditor(file("p.bwp")), file("p.dbf"), progress), 2u);
    EXPECT_EQ(runOracle("dbf_oracle.py", quoted(file("p.dbf").string())),
              R"({"fields": [["ProdID", "C", 15, 0], ["Product", "C", 50, 0], ["Describe", "C", 50, 0], )"
              R"(["Tax1", "F", 5, 2], ["Tax2", "F", 5, 2], ["UnitCost", "F", 10, 4]], "records": )"
              R"([["A1", "Bolt", "", null, 7.0, null], ["A2", "Nut", "", 2.0, 3.0, 1.0]]})");
}

} // namespace
} // namespace bexa
