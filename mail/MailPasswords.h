#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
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
// Service, through libsecret) where it has an unlocked default keyring, else in this
// program's memory until it ends. Never in a file. Nothing here asks the user to create
// or unlock a keyring, and the store is asked on a thread of its own: a store that gives
// no answer within patience is left alone for the rest of the run.
class MailPasswords {
public:
    enum class Place { AlreadyKept, SecretStore, Memory };
    // Waits until answered() or limit has passed. The default blocks the calling thread; a
    // window sets one that keeps it responsive meanwhile.
    using Waiter =
        std::function<void(const std::function<bool()>& answered, std::chrono::milliseconds limit)>;
    // The secret store's calls, each run on a thread of its own; they throw on failure.
    struct SecretStore {
        std::function<std::optional<std::string>(const MailAccount&)> lookup;
        // False where there is no unlocked default keyring to store in.
        std::function<bool(const MailAccount&, const std::string&)> store;
        std::function<void(const MailAccount&)> clear;
    };
    static constexpr std::chrono::milliseconds patience{2000};

    // The one store of this program run.
    static MailPasswords& Session();

    void SetWaiter(Waiter waiter);
    // Another secret store, and this run's memory emptied.
    void SetSecretStoreForTesting(SecretStore store);

    std::optional<std::string> Find(const MailAccount& account);
    // Keeps a password the server accepted and says where it went.
    Place Keep(const MailAccount& account, const std::string& password);
    // After the server refused it: the next send asks again.
    void Forget(const MailAccount& account);

private:
    MailPasswords();
    static std::string Key(const MailAccount& account);
    // The secret store's answer to call, or nothing when it failed or gave none in time;
    // after that it is not asked again.
    template <class Result>
    std::optional<Result> Ask(std::function<Result(const SecretStore&)> call);

    std::mutex m_mutex;
    std::atomic<bool> m_secretStoreFailed = false;
    SecretStore m_secretStore;
    Waiter m_waiter;
    // What this run knows: found in the store or kept in memory.
    std::map<std::string, std::string> m_memory;
    std::map<std::string, Place> m_kept;
};

} // namespace bexa
