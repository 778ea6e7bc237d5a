#pragma once

#include "toolbar/SuiteLauncher.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bexa {

// The splash's status line, second by second: the loading text, the search and the result
// for each of the four programs, then the version line.
class StartupCheck {
public:
    using IsInstalled = std::function<bool(SuiteLauncher::Program)>;

    StartupCheck(std::string versionDigits, IsInstalled isInstalled);

    // The text shown from that elapsed second on, or nothing when the line stays as it is.
    std::optional<std::string> statusAt(int second) const;

private:
    std::string m_versionDigits;
    IsInstalled m_isInstalled;
};

} // namespace bexa
