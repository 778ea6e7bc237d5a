#pragma once

#include <string>
#include <string_view>

namespace bexa {

// One-way verifiers for the start-up and data-file passwords (Argon2id through libsodium).
// The stored text never contains the password.
namespace PasswordVerifier {

// A verifier for the password; throws std::runtime_error when libsodium fails.
std::string make(std::string_view password);
// True only for a well-formed verifier that matches; a corrupt verifier verifies nothing.
bool verify(std::string_view verifier, std::string_view password);

} // namespace PasswordVerifier
} // namespace bexa
