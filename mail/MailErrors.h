#pragma once

#include <stdexcept>
#include <string>

namespace bexa {

// The mail client's failures. Callers catch them around each send; none derives from
// another, so each can be told apart.

// A negative server reply (its text), an unusable address or a failed host resolution.
class EMailError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failing socket call, with the text of its error number.
class ESocketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A wait that ran past the time-out.
class ETimedOutError : public std::runtime_error {
public:
    ETimedOutError() : std::runtime_error("Operation timed out") {}
    explicit ETimedOutError(const std::string& text) : std::runtime_error(text) {}
};

// An operation stopped by Cancel.
class ECanceledError : public std::runtime_error {
public:
    ECanceledError() : std::runtime_error("Operation has been canceled") {}
};

} // namespace bexa
