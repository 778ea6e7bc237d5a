/*
 * Drives the asking, keeping and forgetting of a mail password without a server: password() is
 * called as a sender would, and accepted() or refused() stands in for the server's verdict. The
 * secret store, the question to the user and the message boxes are replaced, so a test can compare
 * what was asked, stored and announced. MailPasswords::Session() is shared by the tests, which is
 * why each test installs its own store before its first call and TearDown puts an empty one back.
 */
#include "widgets/MailLogin.h"

#include "platform/gui/tests/MessageRecorder.h"

#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

namespace bexa {
namespace {

using testsupport::MessageRecorder;

const MailAccount account{"smtp.example.com", 587, "seller@example.com"};

// A secret store that answers at once: what it holds, whether it has an unlocked keyring,
// and what it was asked to store.
struct Keyring {
    // Empty when the store has no password. The account passed in is ignored, so this one value
    // answers for whichever account is looked up.
    std::optional<std::string> held;
    bool unlocked = true;
    std::vector<std::string> stored;

    MailPasswords::SecretStore store()
    {
        // The three functions look up, store and forget, in that order. They capture this, so the
        // Keyring must outlive every call made through the store.
        return {[this](const MailAccount&) { return held; },
                [this](const MailAccount&, const std::string& password) {
                    // A locked keyring records nothing and answers false, which makes the caller
                    // fall back to memory.
                    if (unlocked)
                        stored.push_back(password);
                    return unlocked;
                },
                [this](const MailAccount&) { held.reset(); }};
    }
};

class MailLoginTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Both replacements may point into objects of the finished test, the asker into this
        // fixture and the store into a local Keyring. Left installed, they would let a later test
        // call into destroyed objects.
        MailLogin::setAskerForTesting({});
        MailPasswords::Session().SetSecretStoreForTesting({});
    }
    std::vector<QString> questions;
    // What the user types; nullopt stands for a question dismissed without a password, and
    // password() hands that on to its caller.
    std::optional<QString> answer;
    void answerWith(std::optional<QString> typed)
    {
        answer = std::move(typed);
        // The answer is looked up when the question comes. The list of questions is not cleared
        // here, so its count runs on when a test calls answerWith() several times.
        MailLogin::setAskerForTesting([this](const QString& question) {
            questions.push_back(question);
            return answer;
        });
    }
};

// Without a secret store the password lives in this run's memory, kept only once the
// server accepted it: asked until then, and again after the server refused it.
TEST_F(MailLoginTest, WithoutASecretStoreThePasswordIsKeptInMemoryOnceAccepted)
{
    // All three operations throw, as when no secret service can be reached. None of these
    // exceptions may come out of password(), accepted() or refused().
    const auto failing = [](auto&&...) -> std::optional<std::string> { throw std::runtime_error("no bus"); };
    MailPasswords::Session().SetSecretStoreForTesting(
        {failing, [](const MailAccount&, const std::string&) -> bool { throw std::runtime_error("no bus"); },
         [](const MailAccount&) { throw std::runtime_error("no bus"); }});
    answerWith(QStringLiteral("first secret"));
    // Differs from the first account only in its port, which is enough to make it a separate
    // entry: the password kept for port 587 is not used for 465, so asking for this one raises the
    // count of questions from 2 to 3.
    const MailAccount other{"smtp.example.com", 465, "seller@example.com"};

    EXPECT_EQ(MailLogin::password(nullptr, account), "first secret");
    EXPECT_EQ(MailLogin::password(nullptr, account), "first secret");
    ASSERT_EQ(questions.size(), 2u) << "not kept before the server accepted it";
    EXPECT_EQ(questions[0], QStringLiteral("Password of seller@example.com on the mail server smtp.example.com:"));
    {
        MessageRecorder messages;
        MailLogin::accepted(nullptr, account, "first secret");
        // Accepting the same password again must stay silent, so the list below holds one text,
        // not two.
        MailLogin::accepted(nullptr, account, "first secret");
        EXPECT_EQ(messages.texts(), QStringList{MailLogin::inMemoryText.arg("seller@example.com", "smtp.example.com")});
    }
    EXPECT_EQ(MailLogin::password(nullptr, account), "first secret");
    EXPECT_EQ(questions.size(), 2u);

    answerWith(std::nullopt);
    EXPECT_EQ(MailLogin::password(nullptr, other), std::nullopt);
    EXPECT_EQ(questions.size(), 3u);

    MailLogin::refused(account);
    answerWith(QStringLiteral("second secret"));
    EXPECT_EQ(MailLogin::password(nullptr, account), "second secret");
    EXPECT_EQ(questions.size(), 4u);
}

// The keyring keeps only a password the server accepted, only where it is unlocked, and
// the user is told once where it went.
TEST_F(MailLoginTest, AnAcceptedPasswordGoesToAnUnlockedKeyringAndTheUserIsToldOnce)
{
    for (const bool unlocked : {true, false}) {
        SCOPED_TRACE(unlocked ? "unlocked keyring" : "no unlocked keyring");
        Keyring keyring;
        keyring.unlocked = unlocked;
        MailPasswords::Session().SetSecretStoreForTesting(keyring.store());
        answerWith(QStringLiteral("typed"));
        ASSERT_EQ(MailLogin::password(nullptr, account), "typed");
        EXPECT_TRUE(keyring.stored.empty()) << "nothing stored before the server accepted it";
        MessageRecorder messages;
        MailLogin::accepted(nullptr, account, "typed");
        MailLogin::accepted(nullptr, account, "typed");
        // One entry although accepted() ran twice: a password already stored is not written again.
        EXPECT_EQ(keyring.stored, unlocked ? std::vector<std::string>{"typed"} : std::vector<std::string>{});
        const QString& where = unlocked ? MailLogin::inKeyringText : MailLogin::inMemoryText;
        EXPECT_EQ(messages.texts(), QStringList{where.arg("seller@example.com", "smtp.example.com")});
    }
    Keyring holding;
    holding.held = "from the keyring";
    MailPasswords::Session().SetSecretStoreForTesting(holding.store());
    questions.clear();
    // The last pass of the loop left "typed" in memory for this same account, yet the keyring's
    // value is returned and nobody is asked.
    EXPECT_EQ(MailLogin::password(nullptr, account), "from the keyring");
    EXPECT_TRUE(questions.empty());
    MailLogin::refused(account);
    EXPECT_EQ(holding.held, std::nullopt) << "a refused password leaves the keyring";
}

// A keyring that never answers (its daemon waits for a prompt no one answers) leaves the
// window responsive; after a short time the password is asked for and kept in memory.
TEST_F(MailLoginTest, AKeyringThatNeverAnswersLeavesTheWindowResponsive)
{
    // Stays unfulfilled until the end of the test, so every call to the store blocks. The
    // functions hold the shared future by value, so a call still waiting in the background keeps
    // its own handle on the shared state.
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    const auto never = [released](auto&&...) {
        released.wait();
        return false;
    };
    MailPasswords::Session().SetSecretStoreForTesting(
        {[released](const MailAccount&) -> std::optional<std::string> {
             released.wait();
             return std::nullopt;
         },
         never, [released](const MailAccount&) { released.wait(); }});
    QWidget window;
    window.show();
    // The timer can tick only while events are processed. More than 10 ticks at 10 ms each means
    // that the event loop ran for roughly a tenth of a second while the look-up was blocked.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &window, [&] { ++ticks; });
    ticker.start(10);
    answerWith(QStringLiteral("typed"));
    EXPECT_EQ(MailLogin::password(&window, account), "typed");
    EXPECT_GT(ticks, 10) << "the window's events ran while the keyring was asked";
    ASSERT_EQ(questions.size(), 1u);
    MessageRecorder messages;
    MailLogin::accepted(&window, account, "typed");
    EXPECT_EQ(messages.texts(), QStringList{MailLogin::inMemoryText.arg("seller@example.com", "smtp.example.com")})
        << "the keyring that gave no answer is not asked again";
    // Lets calls that still wait return. It comes after the last expectation so that the keyring
    // stays silent throughout the test.
    release->set_value();
}

} // namespace
} // namespace bexa
