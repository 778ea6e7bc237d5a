/*
 * Turns a password into a salted Argon2id text and checks a password against such a text. Both
 * functions start libsodium first and keep nothing between calls.
 */
#include "platform/core/PasswordVerifier.h"

#include <sodium.h>

#include <stdexcept>

namespace bexa::PasswordVerifier {
namespace {

void ensureSodium()
{
    // A second start returns 1, so only a negative result is a failure and calling this every time
    // is harmless.
    if (sodium_init() < 0)
        throw std::runtime_error("The password library could not start.");
}

} // namespace

std::string make(std::string_view password)
{
    ensureSodium();
    char verifier[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(verifier, password.data(), password.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Out of memory while storing the password.");
    return verifier;
}

bool verify(std::string_view verifier, std::string_view password)
{
    ensureSodium();
    // The stored text must be one NUL-terminated string of the expected form.
    if (verifier.empty() || verifier.size() >= crypto_pwhash_STRBYTES
        || verifier.find('\0') != std::string_view::npos
        || verifier.substr(0, 10) != "$argon2id$")
        return false;
    // The libsodium check reads up to a NUL, which a string_view need not have, hence the copy.
    const std::string stored(verifier);
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

} // namespace bexa::PasswordVerifier
