/*
 * Checks how the mail server settings, all kept as text, are turned into the typed values of TSMTP
 * by applyTo(). Texts that name no choice or no usable number must throw ConvertError at that
 * point, so the send fails rather than running with a guessed value. The Is... functions are
 * checked on the same kinds of text.
 */
#include "mail/TSMTP.h"
#include "mailer/MailServerSettings.h"
#include "platform/core/Formatting.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

TEST(MailServerSettingsTest, FieldsReachTheComponent)
{
    MailServerSettings settings;
    // Choices are matched without regard to case: "low" here, "tls" and "starttls" further down.
    settings.priority = "low";
    settings.encoding = "UUENCODE";
    settings.receipt = "True";
    settings.timeOutSeconds = "15";
    settings.fromAddress = "seller@example.com";
    settings.fromName = "";
    TSMTP smtp;
    settings.applyTo(smtp);
    EXPECT_EQ(smtp.Priority(), TPriority::ptLow);
    EXPECT_EQ(smtp.Encoding(), TEncoding::etUU);
    EXPECT_TRUE(smtp.ReturnReceipt());
    EXPECT_EQ(smtp.TimeOut(), 15);
    // The sender is the address and the name with a bar between them; the bar stays when the name
    // is empty.
    EXPECT_EQ(smtp.From(), "seller@example.com|");
}

TEST(MailServerSettingsTest, SecurityPortAndUserReachTheComponent)
{
    struct Case {
        const char* security;
        const char* port;
        TSecurity expected;
        std::uint16_t expectedPort;
    };
    // The last case pairs STARTTLS with port 2525: the port is taken as given and not derived from
    // the security.
    for (const Case& c : {Case{"STARTTLS", "587", TSecurity::secSTARTTLS, 587}, Case{"tls", "465", TSecurity::secTLS, 465},
                          Case{"None", "25", TSecurity::secNone, 25}, Case{"starttls", "2525", TSecurity::secSTARTTLS, 2525}}) {
        MailServerSettings settings;
        settings.server = "smtp.example.com";
        settings.security = c.security;
        settings.port = c.port;
        settings.user = "seller@example.com";
        TSMTP smtp;
        settings.applyTo(smtp);
        EXPECT_EQ(smtp.Security(), c.expected) << c.security;
        EXPECT_EQ(smtp.Port(), c.expectedPort) << c.port;
        EXPECT_EQ(smtp.User(), "seller@example.com");
        // account() must report the same port as the component was given.
        EXPECT_EQ(settings.account().port, c.expectedPort);
    }
    // A new server is reached safely.
    TSMTP smtp;
    // Default settings already name a security and a port, so they can be applied without filling
    // in either.
    MailServerSettings().applyTo(smtp);
    EXPECT_EQ(smtp.Security(), TSecurity::secSTARTTLS);
    EXPECT_EQ(smtp.Port(), 587);
}

TEST(MailServerSettingsTest, AnUnknownSecurityOrPortFailsTheSend)
{
    // Ports run from 1 to 65535, so 0 and 65536 fall just outside. An empty text does not fall
    // back to a default, either for the security or for the port.
    for (const auto& [security, port] : std::vector<std::pair<std::string, std::string>>{
             {"SSL", "465"}, {"", "587"}, {"None", "0"}, {"None", "65536"}, {"TLS", "x"}, {"TLS", ""}}) {
        MailServerSettings settings;
        settings.security = security;
        settings.port = port;
        TSMTP smtp;
        EXPECT_THROW(settings.applyTo(smtp), ConvertError) << security << " " << port;
    }
    EXPECT_TRUE(MailServerSettings::IsSecurity("none"));
    EXPECT_FALSE(MailServerSettings::IsSecurity("SSL"));
    EXPECT_TRUE(MailServerSettings::IsPort("65535"));
    EXPECT_FALSE(MailServerSettings::IsPort("-1"));
}

TEST(MailServerSettingsTest, AClearedDefaultCopySendsNoCopy)
{
    TSMTP smtp;
    MailServerSettings settings;
    settings.defaultCC = "boss@example.com";
    settings.applyTo(smtp);
    EXPECT_EQ(smtp.CC(), std::vector<std::string>{"boss@example.com"});
    settings.defaultCC.clear();
    // The same component is used twice, so applyTo() has to replace the copies set before;
    // skipping an empty field would keep the old address.
    settings.applyTo(smtp);
    EXPECT_TRUE(smtp.CC().empty());
}

TEST(MailServerSettingsTest, ATimeOutThatIsNoWholeNumberFailsTheSend)
{
    // The last text is a whole number but too large for a 32-bit integer. IsTimeOut() has to
    // refuse the same texts as applyTo().
    for (const char* text : {"abc", "1.5", "", "99999999999"}) {
        MailServerSettings settings;
        settings.timeOutSeconds = text;
        TSMTP smtp;
        EXPECT_THROW(settings.applyTo(smtp), ConvertError) << text;
        EXPECT_FALSE(MailServerSettings::IsTimeOut(text)) << text;
    }
}

TEST(MailServerSettingsTest, AddressesAndChoices)
{
    // An address needs both an @ and a dot, in either order: "a.b@c" passes although its dot comes
    // first, while "ab@c" has no dot.
    const std::vector<std::pair<std::string, bool>> addresses{
        {"a@b.c", true}, {"a.b@c", true}, {"ab@c", false}, {"a.b", false}, {"", false}};
    for (const auto& [address, valid] : addresses)
        EXPECT_EQ(MailServerSettings::IsValidAddress(address), valid) << address;
    EXPECT_TRUE(MailServerSettings::IsPriority("high"));
    EXPECT_FALSE(MailServerSettings::IsPriority("Urgent"));
    EXPECT_TRUE(MailServerSettings::IsEncoding("mime"));
    EXPECT_FALSE(MailServerSettings::IsReceipt("yes"));
}

} // namespace
} // namespace bexa
