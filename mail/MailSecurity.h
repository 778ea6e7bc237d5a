#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace bexa {

// How the connection to the mail server is protected: STARTTLS upgrades a plain
// connection (the submission port 587), TLS encrypts from the first byte (465), None
// sends in the clear (a relay on the local network, port 25).
enum class TSecurity { secSTARTTLS, secTLS, secNone };

namespace MailSecurity {

// The names the settings store and the choice lists show, in this order.
inline constexpr std::array<std::string_view, 3> names{"STARTTLS", "TLS", "None"};

std::string_view Name(TSecurity security);
// The security a name stands for, ignoring case; nothing for another text.
std::optional<TSecurity> Parse(std::string_view name);
// The port a server of that security usually listens on.
std::uint16_t StandardPort(TSecurity security);
// The port after the user chose a security: a port left at one of the usual ones (or no
// port) becomes the usual one of the choice; a port of the user's own stays.
std::uint16_t PortAfterChoice(TSecurity chosen, std::optional<std::uint16_t> current);
// A port number 1..65535 written in digits; nothing for another text.
std::optional<std::uint16_t> ParsePort(std::string_view text);

} // namespace MailSecurity

} // namespace bexa
