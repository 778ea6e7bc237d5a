#pragma once

#include <utility>

namespace bexa {

// Stores value in field when it differs; true when it did, so a property setter can
// repaint or notify only for real changes.
template <typename T, typename U>
bool assignIfChanged(T& field, U&& value)
{
    if (field == value)
        return false;
    field = std::forward<U>(value);
    return true;
}

} // namespace bexa
