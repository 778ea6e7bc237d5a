/*
 * Maps a caught exception to its message by testing its runtime type against one class after
 * another. The first match wins, so a derived class with its own text must come before its base.
 */
#include "report/ReportError.h"

#include "records/Money.h"

namespace bexa {

namespace {

template <class T>
bool is(const std::exception& error)
{
    // The pointer form of the cast yields null on a mismatch instead of throwing, and it also
    // matches classes derived from T.
    return dynamic_cast<const T*>(&error) != nullptr;
}

} // namespace

QString reportErrorText(const std::exception& error)
{
    if (is<EDivByZero>(error))
        return QStringLiteral("Divide by zero error");
    if (is<ERangeError>(error) || is<std::range_error>(error) || is<std::out_of_range>(error))
        return QStringLiteral("Range error");
    // EIntOverflow is a std::overflow_error too, so it would read "Overflow error" if tested after
    // that one.
    if (is<EIntOverflow>(error))
        return QStringLiteral("Integer overflow error");
    if (is<EInvalidOp>(error) || is<InvalidFloatOperation>(error))
        return QStringLiteral("Invalide operation error");
    if (is<EZeroDivide>(error))
        return QStringLiteral("Divide by zero error");
    if (is<EOverflow>(error) || is<std::overflow_error>(error))
        return QStringLiteral("Overflow error");
    if (is<EUnderflow>(error) || is<std::underflow_error>(error))
        return QStringLiteral("Underflow error");
    if (is<std::bad_alloc>(error))
        return QStringLiteral("Out of memory error");
    return QStringLiteral("Unhandled Exception Error occurred");
}

} // namespace bexa
