#pragma once

#include <string_view>

namespace bexa {

// The names an archive entry may have: relative paths inside the destination folder.
namespace EntryName {

// False for an empty or absolute name, a "." or ".." component, an empty component, a
// backslash or a control character.
bool isSafe(std::string_view name);

} // namespace EntryName
} // namespace bexa
