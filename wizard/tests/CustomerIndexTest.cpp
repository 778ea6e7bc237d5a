/*
 * Checks the searches over customers, products and keywords against small files written into the
 * test folder. The expected results are record positions counted from 0 in the order of appending,
 * so reordering the sample records changes the expected numbers.
 */
#include "wizard/CustomerIndex.h"
#include "wizard/ProductIndex.h"
#include "wizard/tests/WizardTestFolder.h"

#include "records/CustomerRoutines.h"
#include "records/StringHelpers.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

using CustomerIndexTest = testsupport::WizardTestFolder;

// Writes the customers in the given order and returns an index over them. The file object is
// local, so the tests ask the index after this function has let go of it.
CustomerIndex indexOf(const std::vector<std::vector<std::string>>& customers)
{
    CustomerFile file = OpenCustomerFile("customers.bwc");
    for (const std::vector<std::string>& lines : customers)
        AppendCustomerRecord(file, lines);
    return CustomerIndex(file);
}

TEST_F(CustomerIndexTest, TypingFindsTheLastMatchAndTheSearchTheFirst)
{
    const CustomerIndex index = indexOf({
        {"Anna Berg", "Berg GmbH", "Main St 1"},
        {"Hanna Lind", "Lind AB", "Sea Road 4"},
        {"Jo Anderson", "Anderson Ltd", "Hill 2"},
    });
    struct Case {
        std::string text;
        std::optional<std::size_t> typed;
        std::optional<std::size_t> searched;
    };
    const std::vector<Case> cases{
        {"ann", 1, 0},         // both contain it; typing takes the later record
        {"AND", 2, 2},         // case is ignored
        {"road", std::nullopt, 1}, // typing looks at names only, the search at every line
        {"zzz", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // The two searches run on the same text but differ in reach and direction. For \"ann\",
        // Anna is record 0 and Hanna record 1: typing gives 1, the search gives 0. The search gets
        // its text in capitals when case is to be ignored.
        EXPECT_EQ(index.lastNameContaining(c.text), c.typed) << c.text;
        EXPECT_EQ(index.firstContaining(UpCaseString(c.text), false), c.searched) << c.text;
    }
    // With true the case must match: record 0 holds \"Berg\", and no record holds \"berg\".
    EXPECT_EQ(index.firstContaining("berg", true), std::nullopt);
    EXPECT_EQ(index.firstContaining("Berg", true), 0u);
}

TEST_F(CustomerIndexTest, ListsEveryRecordOfAContactName)
{
    std::vector<std::vector<std::string>> customers;
    for (int i = 0; i < 1005; ++i)
        customers.push_back({"Pat Doe", "Company " + std::to_string(i), "Street"});
    // This name begins with the one looked for, so a search by prefix would count 1006 instead of
    // 1005.
    customers.push_back({"Pat Doerr", "Other", "Street"});
    const CustomerIndex index = indexOf(customers);
    EXPECT_EQ(index.namedExactly("Pat Doe").size(), 1005u);
    EXPECT_EQ(index.namedExactly("pat doe").size(), 0u);
}

TEST_F(CustomerIndexTest, KeywordSearchTurnsTheTermIntoAProductID)
{
    ProductFile products = OpenProductFile("stock.bwp");
    KeywordFile keywords = OpenKeywordFile("stock.bwv");
    products.append(ProductRecord{"P1", "Hammer", "Steel", 0, 0, 9.5});
    products.append(ProductRecord{"P2", "Saw", "Wood saw", 0, 0, 19});
    keywords.append(KeywordRecord{"P2", "cutter"});
    ProductIndex index(products, keywords);
    // The search goes in two steps: the keyword leads to the ID \"P2\", and that ID then finds the
    // product at position 1. The last argument decides about case, as \"STEEL\" and \"steel\" show
    // below.
    const std::string term = index.searchKeywords("CUTTER", true, false);
    EXPECT_EQ(term, "P2");
    EXPECT_EQ(index.searchProducts(term, true, false), 1u);
    EXPECT_EQ(index.searchProducts("STEEL", true, false), 0u);
    EXPECT_EQ(index.searchProducts("steel", true, true), std::nullopt);
    EXPECT_EQ(index.keywordOf("P2"), "cutter");
    EXPECT_EQ(index.sortedIDs(), (std::vector<std::string>{"P1", "P2"}));
    // A taken ID gets a suffix, while a free one comes back unchanged.
    EXPECT_EQ(index.unusedID("P1"), "P1-1");
    EXPECT_EQ(index.unusedID("P3"), "P3");
}

} // namespace
} // namespace bexa
