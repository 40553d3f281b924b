/*
 * Runs a display on virtual time, with a queue of scripted input sorted by due time. Polling hands
 * out only what is due, while waiting moves the clock to the next input or the deadline, whichever
 * is earlier. A pending signal comes before scripted input in both.
 */
#include "HeadlessDisplay.h"

#include <algorithm>

#include "gdi/Surface.h"

namespace velquin {

void HeadlessDisplay::schedule(uint64_t at, const InputEvent& event) {
    // upper_bound finds the first entry strictly later, so an equal time goes behind those already
    // queued.
    auto later = std::upper_bound(pending_.begin(), pending_.end(), at,
                                  [](uint64_t t, const ScheduledInput& s) { return t < s.at; });
    pending_.insert(later, ScheduledInput{at, event});
}

void HeadlessDisplay::advanceTo(uint64_t time) { now_ = std::max(now_, time); }

namespace {

InputEvent shutdown() {
    InputEvent event;
    event.kind = InputEvent::Kind::Shutdown;
    return event;
}

}  // namespace

std::optional<InputEvent> HeadlessDisplay::pollInput() {
    if (signalled()) return shutdown();
    if (pending_.empty() || pending_.front().at > now_) return std::nullopt;
    InputEvent event = pending_.front().event;
    pending_.pop_front();
    return event;
}

std::optional<InputEvent> HeadlessDisplay::waitForInput(std::optional<uint64_t> deadline) {
    if (signalled()) return shutdown();
    // Input due exactly at the deadline still wins. With input at 250, a deadline of 300 moves the
    // clock to 250 and returns it; a deadline of 200 stops at 200 with nothing.
    if (!pending_.empty() && (!deadline || pending_.front().at <= *deadline)) {
        advanceTo(pending_.front().at);
        return pollInput();
    }
    if (deadline) {
        advanceTo(*deadline);
        return std::nullopt;
    }
    InputEvent nothing;
    nothing.kind = InputEvent::Kind::NothingLeft;
    return nothing;
}

void HeadlessDisplay::present(gdi::Surface& screen) {
    if (!screen.takeChanged().empty()) ++framesPresented_;
}

}  // namespace velquin
