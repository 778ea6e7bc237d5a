#pragma once

#include <array>
#include <string_view>

namespace bexa {

// [PageMargins] keys of the bottom margins of invoice formats I-1 to I-6, by the format's
// position in the list; the later formats have no key of their own.
inline constexpr std::array<std::string_view, 6> BottomMarginKeys{
    "Bottom1", "Bottom2", "Bottom3", "Bottom4", "Bottom5", "Bottom6"};

} // namespace bexa
