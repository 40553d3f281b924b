/*
 * Matches posted messages against a filter and takes out the first that passes, leaving the rest
 * in order.
 */
#include "MessageQueue.h"

#include <algorithm>

namespace velquin::user {

bool MessageFilter::passes(HWND target, UINT message) const {
    // Tested before the window, so a loop that filters for one window still gets it.
    if (message == WM_QUIT) return true;
    if (window && target != window) return false;
    if (first == 0 && last == 0) return true;
    return message >= first && message <= last;
}

std::optional<MSG> MessageQueue::takePosted(const MessageFilter& filter) {
    auto it = std::find_if(posted_.begin(), posted_.end(),
                           [&](const MSG& m) { return filter.passes(m.hwnd, m.message); });
    if (it == posted_.end()) return std::nullopt;
    MSG message = *it;
    posted_.erase(it);
    return message;
}

void MessageQueue::forgetWindow(HWND window) {
    std::erase_if(posted_, [&](const MSG& m) { return m.hwnd == window; });
}

}  // namespace velquin::user
