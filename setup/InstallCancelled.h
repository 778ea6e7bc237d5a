#pragma once

#include <stdexcept>

namespace bexa {

// The user cancelled an installation; what it had written is undone.
class InstallCancelled : public std::runtime_error {
public:
    InstallCancelled()
        : std::runtime_error("The installation was cancelled.")
    {
    }
};

} // namespace bexa
