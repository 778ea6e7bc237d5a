/*
 * Checks how SupportMessage turns the [Support] section of a settings file into a TSMTP's
 * connection, sender and reply address. Each case writes its keys into a fresh bexawiz.ini in a
 * temporary folder, runs configure on a new TSMTP and reads the properties back. SendMail is not
 * called, so no server is needed.
 */
#include "mail/TSMTP.h"
#include "platform/core/IniFile.h"
#include "toolbar/SupportMessage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace bexa {
namespace {

// The support form's transport: a settings file from before the security keys keeps its
// plain connection; the keys choose encryption and a login otherwise.
TEST(SupportMessage, TransportSettingsOfOldAndNewFiles)
{
    struct Case {
        const char* name;
        // Only these keys are written. The absent ones show the fallback: with Server alone the
        // port is 25, without encryption or login.
        std::vector<std::pair<const char*, const char*>> keys;
        TSecurity security;
        std::uint16_t port;
        const char* user;
    };
    // An unknown Security value falls to STARTTLS and not to a plain connection: SSL with port 465
    // gives secSTARTTLS on 465. Lower-case tls is read as TLS.
    const Case cases[] = {
        {"earlier file", {{"Server", "relay.local"}}, TSecurity::secNone, 25, ""},
        {"STARTTLS with a login", {{"Security", "STARTTLS"}, {"Port", "587"}, {"User", "help@example.com"}},
         TSecurity::secSTARTTLS, 587, "help@example.com"},
        {"TLS", {{"Security", "tls"}, {"Port", "465"}}, TSecurity::secTLS, 465, ""},
        {"unknown security", {{"Security", "SSL"}, {"Port", "465"}}, TSecurity::secSTARTTLS, 465, ""},
    };
    // The process id keeps two test runs at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("bexa-support-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A key left by the case before, such as User, would change the result of this one.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        IniFile settings(folder / "bexawiz.ini");
        for (const auto& [key, value] : c.keys)
            settings.writeString("Support", key, value);
        TSMTP smtp;
        SupportMessage::configure(smtp, settings);
        EXPECT_EQ(smtp.Security(), c.security);
        EXPECT_EQ(smtp.Port(), c.port);
        EXPECT_EQ(smtp.User(), c.user);
    }
    std::filesystem::remove_all(folder);
}

// A provider lets a login send only as its own address: with a login that is an address
// both messages go out as it, and support answers the address the user typed.
TEST(SupportMessage, SendsAsTheLoginAndAnswersGoToTheTypedAddress)
{
    const struct {
        const char* user;
        const char* from;
        const char* replyTo;
    } cases[] = {
        {"", "jane@customer.example|Jane Doe", ""},
        {"help@provider.example", "help@provider.example|Jane Doe", "jane@customer.example|Jane Doe"},
        {"jdoe", "jane@customer.example|Jane Doe", ""},
    };
    const auto folder = std::filesystem::temp_directory_path() / ("bexa-support-from-" + std::to_string(::getpid()));
    const SupportContact contact{"Jane Doe", "Jane's", "jane@customer.example", "", "", "", "", "", ""};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        IniFile settings(folder / "bexawiz.ini");
        settings.writeString("Support", "User", c.user);
        // Both messages must follow the same rule, and a new TSMTP for each keeps the first one's
        // addresses from passing for the second's.
        for (const bool incident : {true, false}) {
            TSMTP smtp;
            SupportMessage::configure(smtp, settings);
            if (incident)
                SupportMessage::incidentReport(smtp, contact, "Printer Problem", {"It jams."}, "Version: 2");
            else
                SupportMessage::systemInformation(smtp, contact, {}, "Version: 2");
            EXPECT_EQ(smtp.From(), c.from);
            EXPECT_EQ(smtp.ReplyTo(), c.replyTo);
        }
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace bexa
