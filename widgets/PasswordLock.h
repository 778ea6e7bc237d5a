#pragma once

#include <QString>

#include <filesystem>
#include <optional>
#include <string>

namespace bexa {

// The suite's start-up password, shared by all programs: an Argon2id verifier in
// [Password] Verifier of the settings file, never the password itself. A verifier that
// is present but damaged accepts no password, and a settings file that exists but cannot
// be read counts as locked: only a missing file or key means no password.
class PasswordLock {
public:
    static constexpr int MinimumLength = 6;

    // The settings file bexawiz.ini in the program folder.
    PasswordLock();
    explicit PasswordLock(std::filesystem::path settingsFile);

    // Why the settings file cannot be read; empty when it can or does not exist.
    QString ReadError() const;
    bool IsPasswordSet() const;
    // True when no password is set or the candidate is the password (case counts).
    bool Verify(const QString& candidate) const;
    // Throws std::invalid_argument for a password shorter than MinimumLength.
    void Store(const QString& password);
    void Clear();

private:
    struct Stored {
        std::optional<std::string> verifier;
        QString readError;
    };
    Stored storedVerifier() const;

    std::filesystem::path m_settingsFile;
};

} // namespace bexa
