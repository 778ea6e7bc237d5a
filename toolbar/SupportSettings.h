#pragma once

#include "records/Setting.h"

namespace bexa::SupportSettings {

// Where support mails go: the maker's mail server and support address, set by whoever
// installs the suite; nothing is built in.
inline constexpr TextSetting server{{"Support", "Server"}, "localhost"};
inline constexpr IntegerSetting port{{"Support", "Port"}, 25};
inline constexpr TextSetting address{{"Support", "Address"}, ""};
// How the server is reached: "STARTTLS", "TLS" or "None". A settings file from before
// this key keeps the plain connection it had.
inline constexpr TextSetting security{{"Support", "Security"}, "None"};
// The login at the server; empty: none. Its password is never in a file.
inline constexpr TextSetting user{{"Support", "User"}, ""};

} // namespace bexa::SupportSettings
