#pragma once

#include "platform/core/DateTime.h"

#include <optional>

namespace bexa {

// The suite's source of "now" in local time; tests pin it.
class Clock {
public:
    static DateTimeValue now();
    // Today at midnight.
    static DateTimeValue today();
    // A fixed time for tests; std::nullopt returns to the system clock.
    static void setForTesting(std::optional<DateTimeValue> fixed);
};

} // namespace bexa
