/*
 * Runs tables of cases against three small helpers of the data editor: labels made from tax names,
 * the file kind an extension stands for, and whether a data file's password has to be asked for.
 * The tests share no state.
 */
#include "dataeditor/DataFileKind.h"
#include "dataeditor/DataFilePassword.h"
#include "dataeditor/TaxFieldLabel.h"
#include "platform/core/PasswordVerifier.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

TEST(TaxFieldLabel, KeepsTheNameUpToItsFirstBlankOrWhole)
{
    // The first blank is kept with the name, so "Tax 1" becomes "Tax " plus " %" with two blanks,
    // while "NY" gets one.
    const std::pair<const char*, const char*> cases[] = {
        {"Tax 1", "Tax  %"}, {"MD State", "MD  %"}, {"NY", "NY %"}, {"", " %"}};
    for (const auto& [name, label] : cases)
        EXPECT_EQ(TaxFieldLabel(name), label) << name;
}

TEST(TaxFieldLabel, TwoTaxesNeverShareALabel)
{
    // Names whose short labels would collide are both used whole; identical names still come out
    // equal.
    const std::array<std::array<const char*, 4>, 4> cases{{
        {"Tax 1", "Tax 2", "Tax 1 %", "Tax 2 %"},
        {"MD State", "County", "MD  %", "County %"},
        {"VAT", "VAT", "VAT %", "VAT %"},
        {"GST", "PST", "GST %", "PST %"},
    }};
    for (const auto& [first, second, label1, label2] : cases)
        EXPECT_EQ(TaxFieldLabels(first, second), (std::array<std::string, 2>{label1, label2})) << first;
}

TEST(DataFileKind, FollowsTheExtensionWithCaseIgnored)
{
    // Only the last extension counts, and a bare "bwc" without a dot has none.
    const std::pair<const char*, DataFileKind> cases[] = {
        {"/d/A.BWC", DataFileKind::Customer}, {"/D/a.Bwp", DataFileKind::Product},
        {"x.CSV", DataFileKind::Csv},         {"notes.txt", DataFileKind::None},
        {"a.bwc.txt", DataFileKind::None},    {"bwc", DataFileKind::None}};
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(DataFileKindOf(name), kind) << name;
    EXPECT_TRUE(HasDataFileExtension("LOG.BWL"));
    EXPECT_TRUE(HasDataFileExtension("x.bwi"));
    EXPECT_FALSE(HasDataFileExtension("x.bbk"));
}

TEST(DataFilePassword, TheDefaultOrNoVerifierOpensWithoutAsking)
{
    const std::string defaultPassword = "bexadat";
    EXPECT_FALSE(DataFilePassword("", defaultPassword).NeedsAsking());
    EXPECT_FALSE(DataFilePassword(PasswordVerifier::make(defaultPassword), defaultPassword).NeedsAsking());
    const DataFilePassword own(PasswordVerifier::make("secret7"), defaultPassword);
    EXPECT_TRUE(own.NeedsAsking());
    EXPECT_TRUE(own.Accepts("secret7"));
    for (const char* wrong : {"", "Secret7", "secret", "bexadat"})
        EXPECT_FALSE(own.Accepts(wrong)) << wrong;
    // A verifier text that does not come from make accepts nothing, not even itself.
    EXPECT_FALSE(DataFilePassword("damaged", defaultPassword).Accepts("damaged"));
}

} // namespace
} // namespace bexa
