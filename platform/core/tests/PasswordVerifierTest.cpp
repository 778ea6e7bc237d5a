/*
 * Pins down that verifier text hides its password, accepts that exact password alone and differs
 * between two makes, while damaged text yields false.
 */
#include "platform/core/PasswordVerifier.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

TEST(PasswordVerifierTest, VerifiesOnlyTheRightPassword)
{
    const std::string verifier = PasswordVerifier::make("Secret 42");
    EXPECT_EQ(verifier.find("Secret"), std::string::npos);
    EXPECT_TRUE(PasswordVerifier::verify(verifier, "Secret 42"));
    EXPECT_FALSE(PasswordVerifier::verify(verifier, "secret 42"));
    EXPECT_FALSE(PasswordVerifier::verify(verifier, ""));
    EXPECT_NE(PasswordVerifier::make("Secret 42"), verifier) << "verifiers are salted";
}

TEST(PasswordVerifierTest, CorruptVerifierVerifiesNothing)
{
    const std::string good = PasswordVerifier::make("pw");
    // The half cut, the NUL at index 20 and the swapped prefix start from a real verifier, which
    // must have at least 21 characters, or substr(21) throws std::out_of_range.
    const std::string corrupt[] = {
        "",
        "pw",
        good.substr(0, good.size() / 2),
        good.substr(0, 20) + std::string(1, '\0') + good.substr(21),
        "$argon2i$" + good.substr(10),
        std::string(300, 'x'),
    };
    for (const auto& verifier : corrupt) {
        EXPECT_FALSE(PasswordVerifier::verify(verifier, "pw")) << verifier;
        EXPECT_FALSE(PasswordVerifier::verify(verifier, "")) << verifier;
    }
}

} // namespace
} // namespace bexa
