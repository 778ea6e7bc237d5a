#pragma once

#include <stdexcept>

namespace bexa {

// An operation the editor turns down before touching any file; what() is the message
// shown to the user.
class EditorRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace bexa
