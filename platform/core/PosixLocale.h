#pragma once

#include "platform/core/LocaleInfo.h"

#include <string>
#include <string_view>

namespace bexa {

// The user's conventions for dates, times and amounts, read through the C library from the
// locale the environment names (LC_ALL, LC_TIME, LC_MONETARY, LC_NUMERIC, LANG).
class PosixLocale {
public:
    // Each category whose locale is C, POSIX or cannot be loaded keeps the US conventions.
    static LocaleInfo fromEnvironment();
    // A strftime format in the original's letters: "%m/%d/%Y" becomes "MM/dd/yyyy".
    static std::string translateFormat(std::string_view posixFormat);
};

} // namespace bexa
