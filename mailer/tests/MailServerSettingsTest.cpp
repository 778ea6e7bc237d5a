#include "mail/TSMTP.h"
#include "mailer/MailServerSettings.h"
#include "platform/core/Formatting.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

TEST(MailServerSettingsTest, FieldsReachTheComponent)
{
    MailServerSettings settings;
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
    EXPECT_EQ(smtp.From(), "seller@example.com|");
}

TEST(MailServerSettingsTest, AClearedDefaultCopySendsNoCopy)
{
    TSMTP smtp;
    MailServerSettings settings;
    settings.defaultCC = "boss@example.com";
    settings.applyTo(smtp);
    EXPECT_EQ(smtp.CC(), std::vector<std::string>{"boss@example.com"});
    settings.defaultCC.clear();
    settings.applyTo(smtp);
    EXPECT_TRUE(smtp.CC().empty());
}

TEST(MailServerSettingsTest, ATimeOutThatIsNoWholeNumberFailsTheSend)
{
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
