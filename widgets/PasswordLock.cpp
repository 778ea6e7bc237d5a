/*
 * Keeps a password verifier in a settings file and checks candidates against it. Each query reads
 * the file anew through storedVerifier(), whose result holds a verifier, a read error or neither.
 * Neither means that no password is set, while an error locks.
 */
#include "widgets/PasswordLock.h"

#include "platform/core/IniDocument.h"
#include "platform/core/IniFile.h"
#include "platform/core/IoError.h"
#include "platform/core/PasswordVerifier.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/WholeFile.h"
#include "platform/gui/SecretText.h"

#include <stdexcept>
#include <string_view>

namespace bexa {

namespace {

constexpr std::string_view section = "Password";
constexpr std::string_view key = "Verifier";

// The verifier covers the password's UTF-8 bytes, so every character counts.
template <typename Use>
auto withPasswordBytes(const QString& password, Use use)
{
    // The bytes are wiped before the result goes back, so the callback must return a value of its
    // own, not a view into them.
    QByteArray bytes = password.toUtf8();
    const auto result = use(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    SecretText::wipe(bytes);
    return result;
}

} // namespace

PasswordLock::PasswordLock()
    : PasswordLock(ProgramFolder::resolve("bexawiz.ini"))
{
}

PasswordLock::PasswordLock(std::filesystem::path settingsFile)
    : m_settingsFile(std::move(settingsFile))
{
}

PasswordLock::Stored PasswordLock::storedVerifier() const
{
    // One read, so the file cannot turn unreadable between the check and the value.
    try {
        const std::optional<WholeFile> content = WholeFile::readIfExists(m_settingsFile);
        // A missing file gives neither verifier nor error, the same as a file without the key.
        if (!content)
            return {};
        return {IniDocument(content->bytes).value(section, key), {}};
    } catch (const IoError& error) {
        // Only IoError becomes a read error; other exceptions pass on to the caller.
        return {std::nullopt, QString::fromStdString(error.what())};
    }
}

QString PasswordLock::ReadError() const
{
    return storedVerifier().readError;
}

bool PasswordLock::IsPasswordSet() const
{
    const Stored stored = storedVerifier();
    return stored.verifier || !stored.readError.isEmpty();
}

bool PasswordLock::Verify(const QString& candidate) const
{
    const Stored stored = storedVerifier();
    // Must come before the test for a missing verifier: an unreadable file has no verifier either,
    // and would otherwise accept any candidate.
    if (!stored.readError.isEmpty())
        return false;
    if (!stored.verifier)
        return true;
    return withPasswordBytes(candidate, [&stored](std::string_view bytes) {
        return PasswordVerifier::verify(*stored.verifier, bytes);
    });
}

void PasswordLock::Store(const QString& password)
{
    // Checked before anything is written, so a five-letter password throws and leaves the stored
    // verifier as it was.
    if (password.size() < MinimumLength)
        throw std::invalid_argument("A password has at least 6 characters.");
    const std::string verifier = withPasswordBytes(
        password, [](std::string_view bytes) { return PasswordVerifier::make(bytes); });
    IniFile(m_settingsFile).writeString(section, key, verifier);
}

void PasswordLock::Clear()
{
    IniFile(m_settingsFile).deleteKey(section, key);
}

} // namespace bexa
