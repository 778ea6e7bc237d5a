#pragma once

#include "records/Setting.h"

namespace bexa::SupportSettings {

// Where support mails go: the maker's mail server and support address, set by whoever
// installs the suite; nothing is built in.
inline constexpr TextSetting server{{"Support", "Server"}, "localhost"};
inline constexpr IntegerSetting port{{"Support", "Port"}, 25};
inline constexpr TextSetting address{{"Support", "Address"}, ""};

} // namespace bexa::SupportSettings
