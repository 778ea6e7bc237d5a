/*
 * Checks that an address and a name are split at the first bar, with later bars left in the name,
 * and that error numbers become text.
 */
#include "mail/MailUtil.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace bexa {
namespace {

struct SplitCase {
    const char* text;
    const char* address;
    const char* name;
};

TEST(MailUtil, SplitAddressNameAtFirstBar)
{
    const SplitCase cases[] = {
        {"me@example.com|Me Myself", "me@example.com", "Me Myself"},
        {"me@example.com", "me@example.com", ""},
        {"|Only Name", "", "Only Name"},
        {"a@b|c|d", "a@b", "c|d"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const AddressName parts = SplitAddressName(c.text);
        EXPECT_EQ(parts.address, c.address) << c.text;
        EXPECT_EQ(parts.name, c.name) << c.text;
    }
}

TEST(MailUtil, ErrorTexts)
{
    // Zero gives no text, a system errno value gives the system's message, and a number the system
    // does not know, such as 10061, is shown as a number.
    EXPECT_EQ(WinsockErrorText(0), "");
    EXPECT_EQ(WinsockErrorText(10061), "Winsock Error No. 10061");
    EXPECT_EQ(WinsockErrorText(ECONNREFUSED), "Connection refused");
    EXPECT_EQ(WinsockErrorText(ETIMEDOUT), "Connection timed out");
}

} // namespace
} // namespace bexa
