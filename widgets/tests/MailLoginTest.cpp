#include "widgets/MailLogin.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace bexa {
namespace {

// Without a desktop secret store the password lives in this run's memory: asked once,
// asked again only after the server refused it, and never asked for a cancelled prompt.
TEST(MailLogin, WithoutASecretStoreThePasswordIsAskedOncePerRun)
{
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bexa-no-bus", 1);
    const MailAccount account{"smtp.example.com", 587, "seller@example.com"};
    const MailAccount other{"smtp.example.com", 465, "seller@example.com"};
    std::vector<QString> questions;
    std::optional<QString> answer = QStringLiteral("first secret");
    MailLogin::setAskerForTesting([&](const QString& question) {
        questions.push_back(question);
        return answer;
    });

    EXPECT_EQ(MailLogin::password(nullptr, account), "first secret");
    EXPECT_EQ(MailLogin::password(nullptr, account), "first secret");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], QStringLiteral("Password of seller@example.com on the mail server smtp.example.com:"));

    answer = std::nullopt;
    EXPECT_EQ(MailLogin::password(nullptr, other), std::nullopt);
    EXPECT_EQ(questions.size(), 2u);

    MailLogin::refused(account);
    answer = QStringLiteral("second secret");
    EXPECT_EQ(MailLogin::password(nullptr, account), "second secret");
    EXPECT_EQ(questions.size(), 3u);
    EXPECT_EQ(MailPasswords::Session().Find(account), "second secret");
    MailLogin::setAskerForTesting({});
}

} // namespace
} // namespace bexa
