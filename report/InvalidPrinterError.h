#pragma once

#include <stdexcept>

namespace bexa {

// A printer chosen by an index or a name that the printer list does not hold.
class InvalidPrinterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace bexa
