#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

namespace bexa {

// The failures a report shows by class, as the original engine's runtime raised them.
class EDivByZero : public std::runtime_error { using std::runtime_error::runtime_error; };
class ERangeError : public std::range_error { using std::range_error::range_error; };
class EIntOverflow : public std::overflow_error { using std::overflow_error::overflow_error; };
class EInvalidOp : public std::runtime_error { using std::runtime_error::runtime_error; };
class EZeroDivide : public std::runtime_error { using std::runtime_error::runtime_error; };
class EOverflow : public std::overflow_error { using std::overflow_error::overflow_error; };
class EUnderflow : public std::underflow_error { using std::underflow_error::underflow_error; };
class EOutOfMemory : public std::bad_alloc {};
// A printer, print job or print file that fails.
class EPrinter : public std::runtime_error { using std::runtime_error::runtime_error; };

// The message box text for a caught failure.
QString reportErrorText(const std::exception& error);

} // namespace bexa
