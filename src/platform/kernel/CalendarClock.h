// The C run-time's calendar clock of the platform's compiler: whole seconds
// since 31 December 1899 00:00, local time.
#pragma once

#include <ctime>
#include <optional>

#include "windows.h"

namespace velquin::kernel {

// The seconds of a Unix time, in the local time of the TZ setting. The count
// passes 2^31 in 1968 and 2^32 in 2036; like the 32-bit count it was, it
// keeps its low 32 bits.
LONG calendarSeconds(std::time_t unixTime);

// Pinned seconds when given, else the real clock's.
LONG calendarTime(const std::optional<int64_t>& pinnedSeconds);

}  // namespace velquin::kernel
