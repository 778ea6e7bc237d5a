#pragma once

#include <string>
#include <string_view>

namespace bexa {

// The data-file password: the verifier stored in system.ini [BWiz] Password against the
// default password, which stands for "no password set". A missing or empty verifier
// means the default too.
class DataFilePassword {
public:
    DataFilePassword(std::string storedVerifier, std::string defaultPassword);

    // False when the stored verifier is missing, empty or that of the default password.
    bool NeedsAsking() const;
    bool Accepts(std::string_view password) const;

private:
    std::string m_verifier;
    std::string m_defaultPassword;
};

} // namespace bexa
