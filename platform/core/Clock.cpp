#include "platform/core/Clock.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <limits>

namespace bexa {

namespace {

// NaN while the system clock is in use.
std::atomic<DateTimeValue> fixedNow{std::numeric_limits<DateTimeValue>::quiet_NaN()};

DateTimeValue systemNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Read TZ again each time, so a changed zone takes effect.
    tzset();
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return DateTime::encodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)
        + DateTime::encodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                               static_cast<int>(now.tv_nsec / 1'000'000));
}

} // namespace

DateTimeValue Clock::now()
{
    const DateTimeValue fixed = fixedNow.load();
    return std::isnan(fixed) ? systemNow() : fixed;
}

DateTimeValue Clock::today()
{
    return std::trunc(now());
}

void Clock::setForTesting(std::optional<DateTimeValue> fixed)
{
    fixedNow.store(fixed.value_or(std::numeric_limits<DateTimeValue>::quiet_NaN()));
}

} // namespace bexa
