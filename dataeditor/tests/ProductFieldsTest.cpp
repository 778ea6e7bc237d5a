/*
 * Converts products to the texts of their editing fields and back, and checks that no number
 * changes on the way. ProductFields::Of writes the texts; ToRecord builds a record from the texts,
 * the stored record and a flag for each field that was edited. A number not marked as edited is
 * taken from the stored record, while an edited one is read from its text or refused with a
 * NumberError.
 */
#include "dataeditor/ProductFields.h"
#include "platform/core/LocaleInfo.h"
#include "records/Real48.h"
#include "tests/MoneyTable.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

class ProductFieldsTest : public ::testing::Test {
protected:
    // The current locale is shared by the whole process, so each test sets it and does not depend
    // on what ran before.
    ProductFieldsTest() { LocaleInfo::setCurrent(LocaleInfo::us()); }

    using Edited = std::array<bool, ProductFields::FieldCount>;
    static constexpr Edited nothingEdited{};
    // The flags go by field index; the fourth stands for UnitCost.
    static constexpr Edited costEdited{false, false, false, true, false, false};
};

TEST_F(ProductFieldsTest, ShowsUnitCostAndTaxesWithFourDecimals)
{
    // The record's numbers are given as Tax1, Tax2 and then UnitCost.
    const ProductFields fields = ProductFields::Of({"A1", "Bolt", "steel", 7, 0, 12.5});
    EXPECT_EQ(fields.texts[ProductFields::UnitCost], "12.5000");
    EXPECT_EQ(fields.texts[ProductFields::Tax1], "7.0000");
    EXPECT_EQ(fields.texts[ProductFields::Tax2], "0.0000");
}

TEST_F(ProductFieldsTest, TaxesShowEveryStoredDecimalUpToFour)
{
    const std::pair<long double, const char*> cases[] = {
        {12.345L, "12.3450"}, {8.875L, "8.8750"}, {12.3456L, "12.3456"}, {-10.5L, "-10.5000"},
        {0.0001L, "0.0001"},  {100.125L, "100.1250"}, {12345.678L, "12345.6780"}};
    for (const auto& [stored, text] : cases) {
        // Each tax is first rounded to what a 48-bit real can hold. Values such as 12.345 have no
        // exact binary form, so the text has to round that error away.
        const double tax = static_cast<double>(Real48::round(stored));
        const ProductFields fields = ProductFields::Of({"A1", "Bolt", "steel", tax, tax, 0});
        EXPECT_EQ(fields.texts[ProductFields::Tax1], text);
        EXPECT_EQ(fields.texts[ProductFields::Tax2], text);
    }
}

// Every digit of the whole part shows, however large the cost.
TEST_F(ProductFieldsTest, LargeUnitCostsShowEveryDigit)
{
    for (const std::int64_t cents : MoneyTable::cents()) {
        const ProductFields fields =
            ProductFields::Of({"A1", "Bolt", "steel", 0, 0, static_cast<double>(cents) / 100});
        // The table's texts have two decimals; two zeros make up the four that the field shows.
        ASSERT_EQ(fields.texts[ProductFields::UnitCost], MoneyTable::expectedText(cents, false) + "00") << cents;
    }
    EXPECT_EQ(ProductFields::Of({"A1", "Bolt", "steel", 0, 0, 123456.789}).texts[ProductFields::UnitCost],
              "123456.7890");
}

TEST_F(ProductFieldsTest, AnUneditedNumberKeepsItsStoredValue)
{
    const ProductRecord stored{"A1", "Bolt", "steel", 7.25, -3, 1234.5678};
    ProductFields fields = ProductFields::Of(stored);
    EXPECT_EQ(fields.texts[ProductFields::UnitCost], "1234.5678");
    fields.texts[ProductFields::Name] = "Bolt, long";
    // Nothing is flagged as edited, yet the new name is saved: the flags guard the numbers, not
    // the name.
    const ProductRecord saved = fields.ToRecord(stored, nothingEdited);
    EXPECT_EQ(saved.UnitCost, 1234.5678);
    EXPECT_EQ(saved.Tax1, 7.25);
    EXPECT_EQ(saved.ProductName, "Bolt, long");
}

// For a text that must be refused, stored is not looked at.
struct NumberCase {
    const char* text;
    bool valid;
    double stored;
};

class NumberCases : public ProductFieldsTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberCases, AnEditedNumberIsReadOrRefusedNeverStoredAsZeroByMistake)
{
    const NumberCase& c = GetParam();
    // The stored cost of 99 differs from every expected result, so an edit that was ignored would
    // show.
    const ProductRecord stored{"A1", "Bolt", "", 0, 0, 99};
    ProductFields fields = ProductFields::Of(stored);
    fields.texts[ProductFields::UnitCost] = c.text;
    if (c.valid) {
        EXPECT_EQ(fields.ToRecord(stored, costEdited).UnitCost, c.stored);
        return;
    }
    try {
        fields.ToRecord(stored, costEdited);
        FAIL() << c.text;
    } catch (const ProductFields::NumberError& error) {
        // The error carries the field it belongs to and quotes the text as it was typed.
        EXPECT_EQ(error.field(), ProductFields::UnitCost);
        EXPECT_EQ(std::string(error.what()), std::string(c.text) + " is not a number.");
    }
}

// An emptied field means zero and a leading blank is accepted. A currency sign or a comma is
// refused, and so is 1e999, which is too large for a double.
INSTANTIATE_TEST_SUITE_P(Texts, NumberCases,
                         ::testing::Values(NumberCase{"12.5", true, 12.5}, NumberCase{"", true, 0},
                                           NumberCase{" 3", true, 3}, NumberCase{"abc", false, 0},
                                           NumberCase{"$12.50", false, 0},
                                           NumberCase{"12,50", false, 0},
                                           NumberCase{"1e999", false, 0}));

TEST_F(ProductFieldsTest, TextsAreCutToTheirFields)
{
    ProductFields fields;
    // One text longer than its field each: 20 characters are cut to 15 and 60 to 50.
    fields.texts[ProductFields::ID] = std::string(20, 'I');
    fields.texts[ProductFields::Name] = std::string(60, 'N');
    const ProductRecord record = fields.ToRecord({}, nothingEdited);
    EXPECT_EQ(record.ProductID, std::string(15, 'I'));
    EXPECT_EQ(record.ProductName, std::string(50, 'N'));
}

} // namespace
} // namespace bexa
