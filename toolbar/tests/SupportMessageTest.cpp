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
        std::vector<std::pair<const char*, const char*>> keys;
        TSecurity security;
        std::uint16_t port;
        const char* user;
    };
    const Case cases[] = {
        {"earlier file", {{"Server", "relay.local"}}, TSecurity::secNone, 25, ""},
        {"STARTTLS with a login", {{"Security", "STARTTLS"}, {"Port", "587"}, {"User", "help@example.com"}},
         TSecurity::secSTARTTLS, 587, "help@example.com"},
        {"TLS", {{"Security", "tls"}, {"Port", "465"}}, TSecurity::secTLS, 465, ""},
        {"unknown security", {{"Security", "SSL"}, {"Port", "465"}}, TSecurity::secSTARTTLS, 465, ""},
    };
    const auto folder = std::filesystem::temp_directory_path() / ("bexa-support-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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

} // namespace
} // namespace bexa
