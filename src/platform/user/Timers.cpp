/*
 * Keeps the running timers in a plain list and makes a WM_TIMER only when take is called, so
 * nothing piles up between calls. The caller passes in the current time, and a timer is ready once
 * its due time is not later than that. A timer's procedure travels in the message as a token, an
 * index into a second list, which procedureOf turns back into the address.
 */
#include "Timers.h"

#include <algorithm>

namespace velquin::user {

namespace {
// WM_TIMER's lParam for a timer procedure: a small number of its own range,
// since a procedure's address does not fit 32 bits here.
constexpr LPARAM kProcedureTokenBase = 0x00480000;
}  // namespace

UINT Timers::set(HWND window, UINT id, UINT interval, TIMERPROC procedure, uint64_t now) {
    // Without a window the caller's id is ignored, so such a call starts a new timer and the
    // returned id is the one to kill it by.
    if (!window) id = UINT(nextAnonymousId_++);
    Timer timer{window, id, std::max<uint32_t>(interval, kMinimumInterval), 0, procedure};
    timer.due = now + timer.interval;
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [&](const Timer& t) { return t.window == window && t.id == id; });
    // The same window and id replace the old timer whole: interval, procedure and a due time
    // counted from now.
    if (it != timers_.end())
        *it = timer;
    else
        timers_.push_back(timer);
    return id;
}

bool Timers::kill(HWND window, UINT id) {
    auto removed = std::erase_if(timers_, [&](const Timer& t) { return t.window == window && t.id == id; });
    return removed > 0;
}

void Timers::killAllOf(HWND window) {
    std::erase_if(timers_, [&](const Timer& t) { return t.window == window; });
}

std::optional<MSG> Timers::take(const MessageFilter& filter, uint64_t now) {
    Timer* first = nullptr;
    // Of several ready timers the longest overdue wins; on a tie, the one earlier in the list.
    for (auto& t : timers_)
        if (t.due <= now && filter.passes(t.window, WM_TIMER) && (!first || t.due < first->due)) first = &t;
    if (!first) return std::nullopt;
    MSG message{};
    message.hwnd = first->window;
    message.message = WM_TIMER;
    message.wParam = WPARAM(first->id);
    message.lParam = first->procedure ? tokenFor(first->procedure) : 0;
    message.time = DWORD(now);
    // Keep the cadence when the tick is taken a little late; start afresh
    // when whole intervals were missed.
    uint64_t next = first->due + first->interval;
    // With interval 100 and due 1000, a tick taken at 1030 is next due at 1100, but one taken at
    // 1250 is next due at 1350.
    first->due = next > now ? next : now + first->interval;
    return message;
}

std::optional<uint64_t> Timers::nextDue(const MessageFilter& filter) const {
    std::optional<uint64_t> earliest;
    for (const auto& t : timers_)
        if (filter.passes(t.window, WM_TIMER) && (!earliest || t.due < *earliest)) earliest = t.due;
    return earliest;
}

// The list only grows, so a token in a message already taken stays valid after its timer is
// killed. The first procedure gets 0x00480000, the second 0x00480001.
LPARAM Timers::tokenFor(TIMERPROC procedure) {
    auto it = std::find(procedures_.begin(), procedures_.end(), procedure);
    if (it == procedures_.end()) it = procedures_.insert(procedures_.end(), procedure);
    return kProcedureTokenBase + LPARAM(it - procedures_.begin());
}

TIMERPROC Timers::procedureOf(LPARAM lParam) const {
    auto index = lParam - kProcedureTokenBase;
    // The lParam 0 of a timer without a procedure falls below the base and gives null.
    if (lParam < kProcedureTokenBase || index >= LPARAM(procedures_.size())) return nullptr;
    return procedures_[size_t(index)];
}

}  // namespace velquin::user
