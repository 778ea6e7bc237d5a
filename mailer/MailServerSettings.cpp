/*
 * Checks the mail settings as typed and carries them over to the sending component. The Is
 * functions judge one field at a time, while applyTo parses the time-out, security and port itself
 * and throws at the first one it can't use. Both go through the same parsers for these three, so
 * they agree on what is acceptable. Encoding, priority and receipt do not throw in applyTo: a text
 * outside their choices falls back to a default.
 */
#include "mailer/MailServerSettings.h"

#include "mail/TSMTP.h"
#include "platform/core/Formatting.h"
#include "records/StringHelpers.h"

#include <array>
#include <limits>

namespace bexa {

namespace {

template <std::size_t N>
bool oneOf(const std::array<std::string_view, N>& choices, const std::string& text)
{
    for (const std::string_view choice : choices) {
        if (SameTextIgnoringCase(choice, text))
            return true;
    }
    return false;
}

// The text is read into a wider type first, so that the range can be tested before the narrowing
// cast: 3000000000 is a whole number but exceeds a 32-bit int, and is refused instead of wrapping
// to another value.
int timeOutOf(const std::string& text)
{
    const long long seconds = Format::strToInt(text);
    if (seconds < std::numeric_limits<int>::min() || seconds > std::numeric_limits<int>::max())
        throw ConvertError("'" + text + "' is not a valid integer value");
    return static_cast<int>(seconds);
}

} // namespace

void MailServerSettings::applyTo(TSMTP& smtp) const
{
    smtp.SetTimeOut(timeOutOf(timeOutSeconds));
    const auto chosenSecurity = MailSecurity::Parse(security);
    if (!chosenSecurity)
        throw ConvertError("'" + security + "' is not a security: choose STARTTLS, TLS or None");
    const auto chosenPort = MailSecurity::ParsePort(port);
    if (!chosenPort)
        throw ConvertError("'" + port + "' is not a port number");
    // The server, security and port are set after both parsed values are accepted, so a refused
    // port does not leave a new server paired with the old port.
    smtp.SetServer(server);
    smtp.SetSecurity(*chosenSecurity);
    smtp.SetPort(*chosenPort);
    smtp.SetUser(user);
    // Address and name are handed over as one text with a bar between them; the bar stays when the
    // name is empty.
    smtp.SetFrom(fromAddress + "|" + fromName);
    smtp.SetEncoding(SameTextIgnoringCase(encoding, "UUENCODE") ? TEncoding::etUU : TEncoding::etMIME);
    if (SameTextIgnoringCase(priority, "High"))
        smtp.SetPriority(TPriority::ptHigh);
    else if (SameTextIgnoringCase(priority, "Low"))
        smtp.SetPriority(TPriority::ptLow);
    else
        smtp.SetPriority(TPriority::ptNormal);
    smtp.SetReturnReceipt(SameTextIgnoringCase(receipt, "True"));
    smtp.CC().clear();
    if (!defaultCC.empty())
        smtp.CC().push_back(defaultCC);
}

MailAccount MailServerSettings::account() const
{
    return {server, MailSecurity::ParsePort(port).value_or(0), user};
}

bool MailServerSettings::IsValidAddress(const std::string& address)
{
    // Only the presence of both characters counts, not their order: "a.b@c" passes and "a@b" does
    // not.
    return address.find('@') != std::string::npos && address.find('.') != std::string::npos;
}

bool MailServerSettings::IsEncoding(const std::string& text)
{
    return oneOf(std::array<std::string_view, 2>{"MIME", "UUENCODE"}, text);
}

bool MailServerSettings::IsPriority(const std::string& text)
{
    return oneOf(std::array<std::string_view, 3>{"High", "Normal", "Low"}, text);
}

bool MailServerSettings::IsReceipt(const std::string& text)
{
    return oneOf(std::array<std::string_view, 2>{"True", "False"}, text);
}

// Runs the conversion that applyTo uses and turns its exception into false, so a text accepted
// here does not make applyTo throw over the time-out.
bool MailServerSettings::IsTimeOut(const std::string& text)
{
    try {
        timeOutOf(text);
        return true;
    } catch (const ConvertError&) {
        return false;
    }
}

bool MailServerSettings::IsSecurity(const std::string& text)
{
    return MailSecurity::Parse(text).has_value();
}

bool MailServerSettings::IsPort(const std::string& text)
{
    return MailSecurity::ParsePort(text).has_value();
}

} // namespace bexa
