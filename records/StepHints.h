#pragma once

#include <string_view>

namespace bexa {

// The wizard's hints for its Back and Next buttons, the entry field and the address memo,
// by index; an index without an entry has the empty text.
namespace StepHints {

std::string_view back(int index);
std::string_view next(int index);
std::string_view entryField(int index);
std::string_view addressMemo(int index);

} // namespace StepHints
} // namespace bexa
