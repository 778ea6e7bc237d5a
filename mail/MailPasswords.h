#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace bexa {

// The login a password belongs to.
struct MailAccount {
    std::string server;
    std::uint16_t port = 0;
    std::string user;
};

// Where the passwords of mail logins are kept: in the desktop's secret store (the Secret
// Service, through libsecret) where one runs, else in this program's memory until it
// ends. Never in a file.
class MailPasswords {
public:
    // The one store of this program run.
    static MailPasswords& Session();

    std::optional<std::string> Find(const MailAccount& account);
    // True when the secret store took the password, false when only memory holds it.
    bool Keep(const MailAccount& account, const std::string& password);
    // After the server refused it: the next send asks again.
    void Forget(const MailAccount& account);

private:
    static std::string Key(const MailAccount& account);
    // Whether the secret store answered; after its first failure it is not asked again.
    bool SecretStoreUsable() const { return !m_secretStoreFailed; }

    std::mutex m_mutex;
    bool m_secretStoreFailed = false;
    std::map<std::string, std::string> m_memory;
};

} // namespace bexa
