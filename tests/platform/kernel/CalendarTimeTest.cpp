// The calendar clock: seconds since 31 December 1899, local time by TZ.
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "kernel/CalendarClock.h"
#include "support/TestPlatform.h"
#include "windows.h"

namespace velquin {
namespace {

// Sets TZ for one test and puts the old setting back.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        // The text is copied because setenv may overwrite the storage that getenv points to.
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // A variable that was absent is removed again, since an empty TZ is not the same as none. The
    // tzset call makes the C library take up the restored value.
    ~TimeZone() {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> old_;
};

constexpr std::time_t k1900 = -2208988800;  // 1 January 1900 00:00 UTC
constexpr std::time_t k2024 = 1704067200;   // 1 January 2024 00:00 UTC

TEST(CalendarTime, CountsLocalSecondsFromTheLastDayOf1899) {
    struct Case {
        const char* zone;
        std::time_t unixTime;
        uint32_t expected;
    };
    // Day zero is 31 December 1899, so 1 January 1900 gives 86400 and the 1970 row gives
    // 2208988800 + 86400 = 2209075200. A zone east of UTC adds its offset and one west of it
    // subtracts.
    const Case cases[] = {
        {"UTC", k1900, 86400},
        {"UTC", 0, 2209075200u},  // past 2^31: kept as the low 32 bits
        {"UTC", k2024, 3913142400u},
        {"CET-1CEST,M3.5.0,M10.5.0/3", k2024, 3913142400u + 3600},
        {"CET-1CEST,M3.5.0,M10.5.0/3", k2024 + 182 * 86400, 3913142400u + 182 * 86400 + 7200},  // summer
        {"EST5", k2024, 3913142400u - 5 * 3600},
    };
    for (const auto& c : cases) {
        // Lives for one row, so each row starts from the caller's own TZ.
        TimeZone zone(c.zone);
        EXPECT_EQ(uint32_t(kernel::calendarSeconds(c.unixTime)), c.expected) << c.zone << " " << c.unixTime;
    }
}

TEST(CalendarTime, ReadsTheRealClockUnlessPinned) {
    {
        testing::TestPlatform test;
        LONG before = kernel::calendarSeconds(std::time(nullptr));
        LONG now = CalendarTime();
        // Unsigned, so a clock that ran backwards would wrap to a huge number and fail too.
        EXPECT_LE(uint32_t(now - before), 2u);
    }
    PlatformConfig config;
    config.pinnedCalendarSeconds = 3913142400LL;
    testing::TestPlatform test({64, 48}, config);
    test.platform().trace().keepInMemory(true);
    EXPECT_EQ(uint32_t(CalendarTime()), 3913142400u);
    // The trace prints the signed LONG: 3913142400 - 4294967296 = -381824896.
    EXPECT_EQ(test.platform().trace().lines().at(0),
              R"({"t":0,"call":"CalendarTime","args":[],"result":)" + std::to_string(LONG(3913142400u)) + "}");
}

}  // namespace
}  // namespace velquin
