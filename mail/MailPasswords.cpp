/*
 * Remembers mail passwords by login, in a map in memory and in the desktop's Secret Service behind
 * it. Find, Keep and Forget use the maps under m_mutex, release it, and reach the secret store
 * through Ask, which runs the call on a detached thread and waits for a limited time. A call that
 * fails or stays unanswered sets m_secretStoreFailed, and later calls skip the store until
 * SetSecretStoreForTesting installs another. The functions in the unnamed namespace do the
 * libsecret work and are handed to the class as its default SecretStore.
 */
#include "mail/MailPasswords.h"

#include <libsecret/secret.h>
#include <openssl/crypto.h>

#include <condition_variable>
#include <memory>
#include <stdexcept>
#include <thread>

namespace bexa {

namespace {

const SecretSchema* Schema()
{
    // Stored items are matched by this name and these attributes, so changing one would leave
    // passwords saved earlier unfound. The nullptr entry ends the list.
    static const SecretSchema schema{"org.bexawiz.Mail",
                                     SECRET_SCHEMA_NONE,
                                     {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                      {"port", SECRET_SCHEMA_ATTRIBUTE_INTEGER},
                                      {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                      {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                     0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// Frees a GError at the end of a call and turns it into an exception.
class CallError {
public:
    CallError() = default;
    // A copy would free the same GError twice.
    CallError(const CallError&) = delete;
    CallError& operator=(const CallError&) = delete;
    ~CallError()
    {
        if (m_error)
            g_error_free(m_error);
    }
    GError** out() { return &m_error; }
    // The exception copies the message, so the destructor can free the GError while the stack
    // unwinds.
    void check() const
    {
        if (m_error)
            throw std::runtime_error(m_error->message);
    }

private:
    GError* m_error = nullptr;
};

// Owns a GObject reference.
template <class Object>
using Owned = std::unique_ptr<Object, decltype(&g_object_unref)>;

// A null object is allowed: unique_ptr does not call its deleter for null.
template <class Object>
Owned<Object> owned(Object* object)
{
    return Owned<Object>(object, &g_object_unref);
}

using Attributes = std::unique_ptr<GHashTable, decltype(&g_hash_table_unref)>;
using Items = std::unique_ptr<GList, void (*)(GList*)>;

Attributes AttributesOf(const MailAccount& account)
{
    // A variable argument list is not type-checked: each value must have the type Schema() gives
    // its name, and nullptr must end the list.
    return Attributes(secret_attributes_build(Schema(), "server", account.server.c_str(), "port",
                                              static_cast<int>(account.port), "user", account.user.c_str(),
                                              nullptr),
                      &g_hash_table_unref);
}

Owned<SecretService> Service()
{
    CallError error;
    Owned<SecretService> service = owned(secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, error.out()));
    error.check();
    return service;
}

// Calls visit with each of the account's items in unlocked keyrings, their secrets loaded,
// until it returns true; a locked keyring is never opened.
template <class Visit>
void VisitUnlockedItems(const MailAccount& account, Visit visit)
{
    const Owned<SecretService> service = Service();
    CallError error;
    // SECRET_SEARCH_ALL matters to Clear, which has to reach every match and not just one. The
    // list owns a reference to each item and drops them even when visit throws.
    const Items items(secret_service_search_sync(service.get(), Schema(), AttributesOf(account).get(),
                                                 static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS),
                                                 nullptr, error.out()),
                      [](GList* list) { g_list_free_full(list, g_object_unref); });
    error.check();
    for (GList* node = items.get(); node; node = node->next) {
        auto* item = static_cast<SecretItem*>(node->data);
        if (!secret_item_get_locked(item) && visit(item))
            return;
    }
}

std::optional<std::string> Lookup(const MailAccount& account)
{
    std::optional<std::string> password;
    VisitUnlockedItems(account, [&password](SecretItem* item) {
        // Returns a reference of our own, so each path past the null check must release it.
        SecretValue* value = secret_item_get_secret(item);
        if (!value)
            return false;
        // The text belongs to value, so it is copied before the unref. An item without usable text
        // leaves password empty, and the search goes on.
        if (const gchar* text = secret_value_get_text(value))
            password = text;
        secret_value_unref(value);
        return password.has_value();
    });
    return password;
}

bool Store(const MailAccount& account, const std::string& password)
{
    const Owned<SecretService> service = Service();
    CallError error;
    const Owned<SecretCollection> keyring = owned(secret_collection_for_alias_sync(
        service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, error.out()));
    // A failed call throws, which makes Ask give up on the store; a missing or locked keyring only
    // returns false, and the store is asked again next time.
    error.check();
    // Creating a keyring or unlocking one would ask the user for yet another password.
    if (!keyring || secret_collection_get_locked(keyring.get()))
        return false;
    SecretValue* value = secret_value_new(password.c_str(), -1, "text/plain");
    const std::string label = "BexaWiz mail login " + account.user + " at " + account.server;
    CallError createError;
    // SECRET_ITEM_CREATE_REPLACE overwrites an item with the same attributes, so a changed
    // password does not leave a second one behind.
    const Owned<SecretItem> item =
        owned(secret_item_create_sync(keyring.get(), Schema(), AttributesOf(account).get(), label.c_str(), value,
                                      SECRET_ITEM_CREATE_REPLACE, nullptr, createError.out()));
    // Released before the check, which may throw past it.
    secret_value_unref(value);
    createError.check();
    return item != nullptr;
}

void Clear(const MailAccount& account)
{
    VisitUnlockedItems(account, [](SecretItem* item) {
        CallError error;
        secret_item_delete_sync(item, nullptr, error.out());
        error.check();
        // Never ends the visit early, so duplicates of the login are deleted too.
        return false;
    });
}

void Wipe(std::string& text)
{
    // A plain memset before the clear could be optimized away as a dead write; this call is not.
    OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}

} // namespace

MailPasswords::MailPasswords()
    : m_secretStore{&Lookup, &Store, &Clear}
{
}

MailPasswords& MailPasswords::Session()
{
    static MailPasswords passwords;
    return passwords;
}

std::string MailPasswords::Key(const MailAccount& account)
{
    // The separators keep logins apart: without them user "ann" at "mail" and user "annm" at "ail"
    // would share a key.
    return account.user + '\n' + account.server + '\n' + std::to_string(account.port);
}

void MailPasswords::SetWaiter(Waiter waiter)
{
    const std::lock_guard lock(m_mutex);
    m_waiter = std::move(waiter);
}

void MailPasswords::SetSecretStoreForTesting(SecretStore store)
{
    const std::lock_guard lock(m_mutex);
    m_secretStore = std::move(store);
    // The failure belonged to the previous store; the new one is asked afresh.
    m_secretStoreFailed = false;
    for (auto& [key, password] : m_memory)
        Wipe(password);
    m_memory.clear();
    m_kept.clear();
}

// An empty result means failure or no answer in time. Result may itself be an optional, as in
// Find, where an inner empty value means the store answered but has no password.
template <class Result>
std::optional<Result> MailPasswords::Ask(std::function<Result(const SecretStore&)> call)
{
    if (m_secretStoreFailed)
        return std::nullopt;
    struct Answer {
        std::mutex mutex;
        std::condition_variable ready;
        bool done = false;
        std::optional<Result> result;
    };
    // Shared by this call and the thread, so a late answer still has somewhere to go after the
    // wait is over.
    const auto answer = std::make_shared<Answer>();
    SecretStore store;
    Waiter waiter;
    {
        // Copied so that the lock is not held during the wait, when other threads may need the
        // maps.
        const std::lock_guard lock(m_mutex);
        store = m_secretStore;
        waiter = m_waiter;
    }
    // The thread may outlive the wait: it owns what it needs.
    std::thread([answer, store = std::move(store), call = std::move(call)] {
        std::optional<Result> result;
        try {
            result = call(store);
        } catch (...) {
            // An exception leaving the thread would end the program; the empty result tells the
            // caller of the failure instead.
            result.reset();
        }
        {
            const std::lock_guard lock(answer->mutex);
            answer->result = std::move(result);
            answer->done = true;
        }
        answer->ready.notify_all();
    }).detach();
    const auto answered = [answer] {
        const std::lock_guard lock(answer->mutex);
        return answer->done;
    };
    if (waiter) {
        waiter(answered, patience);
    } else {
        std::unique_lock lock(answer->mutex);
        answer->ready.wait_for(lock, patience, [&answer] { return answer->done; });
    }
    const std::lock_guard lock(answer->mutex);
    // Looks at the answer itself, since a waiter returns nothing and may simply have run out of
    // time.
    if (!answer->done || !answer->result) {
        m_secretStoreFailed = true;
        return std::nullopt;
    }
    return std::move(answer->result);
}

std::optional<std::string> MailPasswords::Find(const MailAccount& account)
{
    const std::string key = Key(account);
    {
        const std::lock_guard lock(m_mutex);
        if (const auto known = m_memory.find(key); known != m_memory.end())
            return known->second;
    }
    const std::optional<std::optional<std::string>> found = Ask<std::optional<std::string>>(
        [account](const SecretStore& store) { return store.lookup(account); });
    if (!found || !*found)
        return std::nullopt;
    const std::lock_guard lock(m_mutex);
    m_memory[key] = **found;
    // Recorded so that Forget knows to delete it from the secret store as well.
    m_kept[key] = Place::SecretStore;
    return *found;
}

MailPasswords::Place MailPasswords::Keep(const MailAccount& account, const std::string& password)
{
    const std::string key = Key(account);
    {
        const std::lock_guard lock(m_mutex);
        // Only the same password ends here; a changed one goes on to replace the old.
        if (const auto known = m_memory.find(key); known != m_memory.end() && known->second == password)
            return Place::AlreadyKept;
    }
    const std::optional<bool> stored = Ask<bool>(
        [account, password](const SecretStore& store) { return store.store(account, password); });
    // A refusal, a failure and a time-out all end in memory.
    const Place place = stored && *stored ? Place::SecretStore : Place::Memory;
    const std::lock_guard lock(m_mutex);
    std::string& kept = m_memory[key];
    // Overwrites the old password first, as the assignment may move to a new buffer and free this
    // one as it is.
    Wipe(kept);
    kept = password;
    m_kept[key] = place;
    return place;
}

void MailPasswords::Forget(const MailAccount& account)
{
    const std::string key = Key(account);
    bool inSecretStore = false;
    {
        const std::lock_guard lock(m_mutex);
        if (const auto known = m_memory.find(key); known != m_memory.end()) {
            Wipe(known->second);
            m_memory.erase(known);
        }
        if (const auto kept = m_kept.find(key); kept != m_kept.end()) {
            inSecretStore = kept->second == Place::SecretStore;
            m_kept.erase(kept);
        }
    }
    // Runs after the lock is released: Ask takes m_mutex itself and would deadlock on it.
    if (inSecretStore) {
        Ask<bool>([account](const SecretStore& store) {
            store.clear(account);
            return true;
        });
    }
}

} // namespace bexa
