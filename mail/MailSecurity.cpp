/*
 * Converts connection security choices to names and standard ports, reads both back from text, and
 * decides which port to show after a new choice.
 */
#include "mail/MailSecurity.h"

#include "mail/MailUtil.h"

#include <charconv>
#include <string>

namespace bexa::MailSecurity {

std::string_view Name(TSecurity security)
{
    // The enum value is the index, so names must keep the order of TSecurity, here and in Parse.
    return names[static_cast<std::size_t>(security)];
}

std::optional<TSecurity> Parse(std::string_view name)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (AsciiLower(std::string(names[i])) == AsciiLower(std::string(name)))
            return static_cast<TSecurity>(i);
    }
    return std::nullopt;
}

std::uint16_t StandardPort(TSecurity security)
{
    switch (security) {
    case TSecurity::secSTARTTLS:
        return 587;
    case TSecurity::secTLS:
        return 465;
    case TSecurity::secNone:
        break;
    }
    return 25;
}

std::uint16_t PortAfterChoice(TSecurity chosen, std::optional<std::uint16_t> current)
{
    // Only a standard port follows the choice: 465 becomes 587 for secSTARTTLS, while 2525 stays.
    if (current && *current != StandardPort(TSecurity::secSTARTTLS) && *current != StandardPort(TSecurity::secTLS)
        && *current != StandardPort(TSecurity::secNone))
        return *current;
    return StandardPort(chosen);
}

std::optional<std::uint16_t> ParsePort(std::string_view text)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first non-digit, so the end check refuses "25x"; the range check
    // refuses 0 and 70000, and empty text is an error.
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

} // namespace bexa::MailSecurity
