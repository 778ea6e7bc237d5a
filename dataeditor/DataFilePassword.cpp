/*
 * Decides whether a password must be asked for by trying the default one on the stored verifier.
 */
#include "dataeditor/DataFilePassword.h"

#include "platform/core/PasswordVerifier.h"

namespace bexa {

DataFilePassword::DataFilePassword(std::string storedVerifier, std::string defaultPassword)
    : m_verifier(std::move(storedVerifier))
    , m_defaultPassword(std::move(defaultPassword))
{
}

bool DataFilePassword::NeedsAsking() const
{
    return !m_verifier.empty() && !PasswordVerifier::verify(m_verifier, m_defaultPassword);
}

bool DataFilePassword::Accepts(std::string_view password) const
{
    // While nothing needs asking, whatever is entered is accepted.
    return !NeedsAsking() || PasswordVerifier::verify(m_verifier, password);
}

} // namespace bexa
