// Timers: each is a ready flag, not a counter. A timer is ready once its
// time has come; taking its WM_TIMER sets the next time, and ticks missed
// meanwhile are not made up.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "MessageQueue.h"
#include "windows.h"

namespace velquin::user {

class Timers {
public:
    // The platform counts real milliseconds; shorter intervals are raised to this.
    static constexpr uint32_t kMinimumInterval = 10;

    // Starts or restarts a timer; returns its id (a new one for a timer without a window).
    UINT set(HWND window, UINT id, UINT interval, TIMERPROC procedure, uint64_t now);
    bool kill(HWND window, UINT id);
    void killAllOf(HWND window);
    bool empty() const { return timers_.empty(); }

    // The WM_TIMER of the ready timer whose time came first, if the filter lets it pass.
    std::optional<MSG> take(const MessageFilter& filter, uint64_t now);
    // When the next timer that the filter lets pass is due; nullopt without one.
    std::optional<uint64_t> nextDue(const MessageFilter& filter = {}) const;

    // A WM_TIMER's lParam names the timer's procedure, if it has one.
    TIMERPROC procedureOf(LPARAM lParam) const;

private:
    struct Timer {
        HWND window;
        UINT id = 0;
        uint32_t interval = 0;
        uint64_t due = 0;
        TIMERPROC procedure = nullptr;
    };
    LPARAM tokenFor(TIMERPROC procedure);

    std::vector<Timer> timers_;
    std::vector<TIMERPROC> procedures_;
    UINT nextAnonymousId_ = 1;
};

}  // namespace velquin::user
