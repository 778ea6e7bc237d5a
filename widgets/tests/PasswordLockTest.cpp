/*
 * Checks how the start-up password is stored, compared and removed in the settings file of a
 * scratch program folder. Tests change the state through the lock, the settings or the probe
 * program and then ask IsPasswordSet() and Verify(); the raw bytes of the file give a further view
 * of it. The rule behind them is that only an absent password lets everyone in, while unreadable
 * settings or a damaged verifier count as locked.
 */
#include "widgets/PasswordLock.h"

#include "platform/core/PasswordVerifier.h"
#include "widgets/tests/PasswordFolderTest.h"

#include <QFile>

namespace bexa {
namespace {

class PasswordLockTest : public testsupport::PasswordFolderTest {
protected:
    // Reads the file directly, past the settings class, to see what is really on disk. A file that
    // cannot be opened gives an empty array, in which nothing is found, so a check that something
    // is absent needs one beside it that something is present.
    QByteArray fileBytes() const
    {
        QFile file(QString::fromStdString(settingsFile().string()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(PasswordLockTest, NoPasswordLetsEveryoneIn)
{
    const PasswordLock lock;
    EXPECT_FALSE(lock.IsPasswordSet());
    EXPECT_TRUE(lock.Verify(QString()));
    EXPECT_TRUE(lock.Verify(QStringLiteral("anything")));
}

TEST_F(PasswordLockTest, UnreadableSettingsCountAsLocked)
{
    // A folder named bexawiz.ini cannot be read, even by root.
    std::filesystem::create_directory(settingsFile());
    const PasswordLock lock;
    EXPECT_TRUE(lock.IsPasswordSet());
    EXPECT_FALSE(lock.Verify(QStringLiteral("anything")));
    EXPECT_FALSE(lock.Verify(QString()));
    EXPECT_TRUE(lock.ReadError().contains(QString::fromStdString(settingsFile().string())))
        << lock.ReadError().toStdString();

    // The same lock object is asked again after the obstacle is gone: it reads the settings anew
    // instead of keeping the state from its construction.
    std::filesystem::remove(settingsFile());
    EXPECT_TRUE(lock.ReadError().isEmpty()) << "a missing file is no error";
    EXPECT_TRUE(lock.Verify(QStringLiteral("anything")));
}

TEST_F(PasswordLockTest, StoredPasswordVerifiesExactlyAndIsNotInTheFile)
{
    // An unrelated entry, read back at the end to show that Store() leaves the rest of the file
    // alone.
    settings().writeString("Company", "Name", "Acme");
    PasswordLock lock;
    lock.Store(QStringLiteral("Secret-42"));
    EXPECT_TRUE(lock.IsPasswordSet());
    EXPECT_TRUE(lock.Verify(QStringLiteral("Secret-42")));
    // Near misses: another letter case, the last character missing, and nothing typed.
    EXPECT_FALSE(lock.Verify(QStringLiteral("secret-42")));
    EXPECT_FALSE(lock.Verify(QStringLiteral("Secret-4")));
    EXPECT_FALSE(lock.Verify(QString()));

    const QByteArray bytes = fileBytes();
    EXPECT_TRUE(bytes.contains("[Password]"));
    // Lower-cased first, so that a copy in any letter case would be found. The next two checks
    // rule out the password in plain Base64 or hex.
    EXPECT_FALSE(bytes.toLower().contains("secret-42"));
    EXPECT_FALSE(bytes.contains(QByteArray("Secret-42").toBase64()));
    EXPECT_FALSE(bytes.contains(QByteArray("Secret-42").toHex()));
    EXPECT_EQ(settings().readString("Company", "Name", ""), "Acme");
}

TEST_F(PasswordLockTest, EveryCharacterCounts)
{
    PasswordLock lock;
    lock.Store(QStringLiteral(u"Łódź-Straße"));
    EXPECT_TRUE(lock.Verify(QStringLiteral(u"Łódź-Straße")));
    // Characters outside Windows-1252 must not collapse into "?".
    EXPECT_FALSE(lock.Verify(QStringLiteral(u"?ódź-Straße")));
}

TEST_F(PasswordLockTest, ShortPasswordIsRefused)
{
    PasswordLock lock;
    // Six characters are the shortest password accepted: five throw and leave no password set, six
    // are stored and verify.
    EXPECT_THROW(lock.Store(QStringLiteral("12345")), std::invalid_argument);
    EXPECT_FALSE(lock.IsPasswordSet());
    lock.Store(QStringLiteral("123456"));
    EXPECT_TRUE(lock.Verify(QStringLiteral("123456")));
}

TEST_F(PasswordLockTest, ClearReturnsToNoPassword)
{
    PasswordLock lock;
    lock.Store(QStringLiteral("Secret-42"));
    lock.Clear();
    EXPECT_FALSE(lock.IsPasswordSet());
    EXPECT_TRUE(lock.Verify(QStringLiteral("whatever")));
}

TEST_F(PasswordLockTest, DamagedVerifierAcceptsNothing)
{
    const std::string good = PasswordVerifier::make("Secret-42");
    // An empty value, text that is no verifier, a verifier cut in half, and the password itself in
    // plain text. The entry's presence makes the password count as set, and the last case shows
    // that a plain text entry is not compared with what is typed.
    for (const std::string& damaged :
         {std::string(), std::string("garbage"), good.substr(0, good.size() / 2),
          std::string("Secret-42")}) {
        settings().writeString("Password", "Verifier", damaged);
        const PasswordLock lock;
        EXPECT_TRUE(lock.IsPasswordSet()) << damaged;
        EXPECT_FALSE(lock.Verify(QStringLiteral("Secret-42"))) << damaged;
        EXPECT_FALSE(lock.Verify(QString())) << damaged;
    }
}

TEST_F(PasswordLockTest, ChangeInOneProgramIsSeenByTheNextStartOfAnother)
{
    // The probe exits with 0 when verify matches, and with no password stored yet anything
    // matches. The steps build on each other, so a failed preparation stops the test.
    ASSERT_EQ(probe({QStringLiteral("verify"), QStringLiteral("anything")}), 0);
    ASSERT_EQ(probe({QStringLiteral("store"), QStringLiteral("first-secret")}), 0);
    EXPECT_EQ(probe({QStringLiteral("verify"), QStringLiteral("first-secret")}), 0);
    EXPECT_TRUE(PasswordLock().Verify(QStringLiteral("first-secret")));

    // Now the change goes the other way, from this process to the probe: the replaced password
    // must give exit code 1 and the new one 0.
    PasswordLock(settingsFile()).Store(QStringLiteral("second-secret"));
    EXPECT_EQ(probe({QStringLiteral("verify"), QStringLiteral("first-secret")}), 1);
    EXPECT_EQ(probe({QStringLiteral("verify"), QStringLiteral("second-secret")}), 0);

    ASSERT_EQ(probe({QStringLiteral("clear")}), 0);
    EXPECT_FALSE(PasswordLock().IsPasswordSet());
}

} // namespace
} // namespace bexa
