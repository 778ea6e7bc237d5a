#pragma once

#include <stdexcept>

namespace bexa {

// A setup archive that is damaged, truncated or holds an entry that may not be installed.
class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace bexa
