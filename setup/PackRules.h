#pragma once

#include "setup/ArchiveEntry.h"

#include <string_view>

namespace bexa {

// How the packer marks each file of the suite: programs and help pages are replaced when
// newer, the settings seeds are merged key by key, the lists a user edits and the sample
// data are never replaced, everything else always.
namespace PackRules {

inline constexpr std::string_view settingsSeeds = "bexawiz.ini";

OverwriteRule ruleFor(std::string_view name, bool executable);

} // namespace PackRules
} // namespace bexa
