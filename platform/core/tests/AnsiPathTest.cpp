/*
 * Checks the conversion of paths between a single-byte encoding and the UTF-8 names on disk, and
 * the refusal of paths that encoding cannot hold.
 */
#include "platform/core/AnsiPath.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

TEST(AnsiPathTest, AStoredPathNamesTheFolderOnDiskAndBack)
{
    struct Case {
        std::string_view ansi;
        std::string_view onDisk;
    };
    // The literal is split after \xDF because a hex escape would take the e that follows as a
    // further digit.
    const Case cases[] = {
        {"/home/ann/BexaWiz/customers.bwc", "/home/ann/BexaWiz/customers.bwc"},
        {"/home/ann/Mes Factures \xE9t\xE9 \xFC/customers.bwc", "/home/ann/Mes Factures été ü/customers.bwc"},
        {"/srv/B\xFC" "ro \x80 Stra\xDF" "e/products.bwp", "/srv/Büro € Straße/products.bwp"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Each pair is checked in both directions, so a conversion that loses a letter fails at
        // least one of them.
        EXPECT_EQ(AnsiPath::toPath(c.ansi).string(), c.onDisk) << c.onDisk;
        EXPECT_EQ(AnsiPath::fromPath(std::filesystem::path(c.onDisk)), c.ansi) << c.onDisk;
        EXPECT_FALSE(AnsiPath::refusal(std::filesystem::path(c.onDisk))) << c.onDisk;
    }
}

TEST(AnsiPathTest, APathTheSettingsCannotHoldIsRefusedNamingItsLetters)
{
    const std::optional<std::string> why = AnsiPath::refusal("/home/ann/Mes Factures été ü сч");
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("/home/ann/Mes Factures été ü сч"), std::string::npos) << *why;
    // The brackets close right around the two Cyrillic letters, so é and ü, which can be stored,
    // must not be listed with them.
    EXPECT_NE(why->find("(сч)"), std::string::npos) << *why;
    // A name that is no UTF-8 cannot be stored either.
    EXPECT_TRUE(AnsiPath::refusal("/home/ann/Caf\xE9"));
}

} // namespace
} // namespace bexa
