/*
 * Checks how the names of item, keyword and log files are derived. The first and last tests
 * compare names; the middle one makes real files, because an existing companion decides the case
 * of the name returned.
 */
#include "platform/core/DateTime.h"
#include "records/DataFileNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace bexa {
namespace {

TEST(DataFileNames, ItemAndKeywordFilesLieBesideTheirFiles)
{
    // The item file's name swaps the last three characters for "bwi", whatever they were:
    // "old.log" gives "old.bwi", and "ab", which is shorter than that, gives "bwi".
    const std::pair<std::filesystem::path, std::filesystem::path> items[] = {
        {"12-1998.bwl", "12-1998.bwi"},
        {"1998.bwl", "1998.bwi"},
        {"monthly.bwl", "monthly.bwi"},
        {"/srv/logs/quarterly.bwl", "/srv/logs/quarterly.bwi"},
        {"old.log", "old.bwi"},
        {"ab", "bwi"},
    };
    for (const auto& [log, expected] : items)
        EXPECT_EQ(DataFileNames::itemFileOf(log), expected) << log;

    // Here just the last character gives way to "v", so an empty name becomes "v".
    const std::pair<std::filesystem::path, std::filesystem::path> keywords[] = {
        {"stock.bwp", "stock.bwv"},
        {"/srv/data/products.bwp", "/srv/data/products.bwv"},
        {"", "v"},
    };
    for (const auto& [products, expected] : keywords)
        EXPECT_EQ(DataFileNames::keywordFileOf(products), expected) << products;
}

TEST(DataFileNames, CompanionFilesAreFoundWhateverTheirCaseAndMadeInTheCaseOfTheirFile)
{
    // mkdtemp writes the chosen name over the X's, so it needs a string it can change.
    std::string pattern = (std::filesystem::temp_directory_path() / "bexa-names-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    const auto touch = [&](const char* name) { std::ofstream(folder / name).put('x'); };
    // No companion exists yet, so its case follows the given file: "Bwp" gives "Bwv".
    EXPECT_EQ(DataFileNames::keywordFileOf(folder / "STOCK.BWP"), folder / "STOCK.BWV");
    EXPECT_EQ(DataFileNames::itemFileOf(folder / "12-2026.BWL"), folder / "12-2026.BWI");
    EXPECT_EQ(DataFileNames::keywordFileOf(folder / "Shop.Bwp"), folder / "Shop.Bwv");
    touch("STOCK.BWV");
    touch("stock2.BWV");
    touch("03-2001.bwi");
    EXPECT_EQ(DataFileNames::keywordFileOf(folder / "STOCK.BWP"), folder / "STOCK.BWV");
    // The file on disk wins: the lower-case name alone would have given "stock2.bwv".
    EXPECT_EQ(DataFileNames::keywordFileOf(folder / "stock2.bwp"), folder / "stock2.BWV");
    EXPECT_EQ(DataFileNames::itemFileOf(folder / "03-2001.BWL"), folder / "03-2001.bwi");
    std::filesystem::remove_all(folder);
}

TEST(DataFileNames, LogsOfTheMonthAndTheYear)
{
    // The last second of the month must still count as March.
    const DateTimeValue march = DateTime::encodeDate(2001, 3, 31) + DateTime::encodeTime(23, 59, 59);
    EXPECT_EQ(DataFileNames::monthlyLogName(march), "03-2001.bwl");
    EXPECT_EQ(DataFileNames::annualLogName(march), "2001.bwl");
    EXPECT_EQ(DataFileNames::monthlyLogName(DateTime::encodeDate(1998, 12, 1)), "12-1998.bwl");
}

} // namespace
} // namespace bexa
