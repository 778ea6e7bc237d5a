/*
 * Picks a file's overwrite rule by its name in the archive first and by the executable flag last;
 * the first test that matches decides.
 */
#include "setup/PackRules.h"

#include <array>

namespace bexa::PackRules {

namespace {

constexpr std::array<std::string_view, 4> kKeptFiles{"dueItems.txt", "shipItms.txt", "sample.bwc",
                                                     "sample.bwp"};

bool isHelpPage(std::string_view name)
{
    return name.starts_with("Help/");
}

} // namespace

OverwriteRule ruleFor(std::string_view name, bool executable)
{
    if (name == settingsSeeds)
        return OverwriteRule::Seed;
    // Whole names are compared, so a file of the same name in a subfolder falls through to the
    // later tests.
    for (const std::string_view kept : kKeptFiles) {
        if (name == kept)
            return OverwriteRule::Never;
    }
    if (executable || isHelpPage(name))
        return OverwriteRule::WhenNewer;
    return OverwriteRule::Always;
}

} // namespace bexa::PackRules
