#include "mail/MailPasswords.h"

#include <libsecret/secret.h>
#include <openssl/crypto.h>

namespace bexa {

namespace {

const SecretSchema* Schema()
{
    static const SecretSchema schema{"org.bexawiz.Mail",
                                     SECRET_SCHEMA_NONE,
                                     {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                      {"port", SECRET_SCHEMA_ATTRIBUTE_INTEGER},
                                      {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                      {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                     0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// Frees a GError at the end of a call; true when the call failed.
class CallError {
public:
    CallError() = default;
    CallError(const CallError&) = delete;
    CallError& operator=(const CallError&) = delete;
    ~CallError()
    {
        if (m_error)
            g_error_free(m_error);
    }
    GError** out() { return &m_error; }
    bool failed() const { return m_error != nullptr; }

private:
    GError* m_error = nullptr;
};

void Wipe(std::string& text)
{
    OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}

} // namespace

MailPasswords& MailPasswords::Session()
{
    static MailPasswords passwords;
    return passwords;
}

std::string MailPasswords::Key(const MailAccount& account)
{
    return account.user + '\n' + account.server + '\n' + std::to_string(account.port);
}

std::optional<std::string> MailPasswords::Find(const MailAccount& account)
{
    const std::lock_guard lock(m_mutex);
    if (const auto known = m_memory.find(Key(account)); known != m_memory.end())
        return known->second;
    if (!SecretStoreUsable())
        return std::nullopt;
    CallError error;
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, error.out(), "server", account.server.c_str(),
                                               "port", static_cast<int>(account.port), "user", account.user.c_str(),
                                               nullptr);
    if (error.failed()) {
        m_secretStoreFailed = true;
        return std::nullopt;
    }
    if (!found)
        return std::nullopt;
    std::string password(found);
    secret_password_free(found);
    return password;
}

bool MailPasswords::Keep(const MailAccount& account, const std::string& password)
{
    const std::lock_guard lock(m_mutex);
    if (SecretStoreUsable()) {
        const std::string label = "BexaWiz mail login " + account.user + " at " + account.server;
        CallError error;
        const gboolean stored = secret_password_store_sync(
            Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr, error.out(), "server",
            account.server.c_str(), "port", static_cast<int>(account.port), "user", account.user.c_str(), nullptr);
        if (stored && !error.failed())
            return true;
        m_secretStoreFailed = true;
    }
    std::string& kept = m_memory[Key(account)];
    Wipe(kept);
    kept = password;
    return false;
}

void MailPasswords::Forget(const MailAccount& account)
{
    const std::lock_guard lock(m_mutex);
    if (const auto known = m_memory.find(Key(account)); known != m_memory.end()) {
        Wipe(known->second);
        m_memory.erase(known);
    }
    if (!SecretStoreUsable())
        return;
    CallError error;
    secret_password_clear_sync(Schema(), nullptr, error.out(), "server", account.server.c_str(), "port",
                               static_cast<int>(account.port), "user", account.user.c_str(), nullptr);
}

} // namespace bexa
