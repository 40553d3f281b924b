#include "CalendarClock.h"

namespace velquin::kernel {

namespace {
// From 31 December 1899 to 1 January 1970: one day, then 70 years with 17 leap days.
constexpr int64_t kSecondsBeforeUnixEpoch = (1 + 70 * 365 + 17) * int64_t(86400);
}  // namespace

LONG calendarSeconds(std::time_t unixTime) {
    std::tm local{};
    localtime_r(&unixTime, &local);
    int64_t seconds = int64_t(unixTime) + local.tm_gmtoff + kSecondsBeforeUnixEpoch;
    return LONG(uint32_t(uint64_t(seconds)));
}

LONG calendarTime(const std::optional<int64_t>& pinnedSeconds) {
    if (pinnedSeconds) return LONG(uint32_t(uint64_t(*pinnedSeconds)));
    return calendarSeconds(std::time(nullptr));
}

}  // namespace velquin::kernel
