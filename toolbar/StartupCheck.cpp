/*
 * Works out the splash's status line from the elapsed second alone, asking the supplied callback
 * whether a program is installed.
 */
#include "toolbar/StartupCheck.h"

namespace bexa {

StartupCheck::StartupCheck(std::string versionDigits, IsInstalled isInstalled)
    : m_versionDigits(std::move(versionDigits))
    , m_isInstalled(std::move(isInstalled))
{
}

std::optional<std::string> StartupCheck::statusAt(int second) const
{
    if (second == 0)
        return "Loading BexaWiz 98...";
    if (second == 10)
        return "BexaWiz 98 Version " + m_versionDigits + " Loaded.";
    if (second < 1 || second > 8)
        return std::nullopt;
    // Two seconds go to each program: 5 and 6 both give index 2, the viewer, with the search on
    // the odd second and the result on the even one.
    const SuiteLauncher::Program program
        = SuiteLauncher::suitePrograms[static_cast<std::size_t>((second - 1) / 2)];
    const std::string name(SuiteLauncher::name(program));
    if (second % 2 == 1)
        return "Searching for " + name;
    const std::string_view file = SuiteLauncher::fileName(program);
    return m_isInstalled(program) ? std::string(file) + " Found" : name + " Not Installed";
}

} // namespace bexa
