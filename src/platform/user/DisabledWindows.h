// Windows disabled while a modal loop runs (a dialog's owner, every other
// window under a system-modal box) and enabled again when it ends; only
// those that were enabled before, and only those that still exist.
#pragma once

#include <vector>

#include "User.h"
#include "Window.h"
#include "WindowManager.h"
#include "WindowTree.h"

namespace velquin::user {

class DisabledWindows {
public:
    DisabledWindows(User& user, const std::vector<HWND>& windows) : user_(user) {
        for (HWND each : windows) {
            const Window* window = user_.tree().find(each);
            if (window && window->enabled()) disabled_.push_back(each);
        }
        for (HWND each : disabled_) user_.windows().enable(each, false);
    }
    ~DisabledWindows() {
        for (HWND each : disabled_)
            if (user_.tree().find(each)) user_.windows().enable(each, true);
    }
    DisabledWindows(const DisabledWindows&) = delete;
    DisabledWindows& operator=(const DisabledWindows&) = delete;

private:
    User& user_;
    std::vector<HWND> disabled_;
};

}  // namespace velquin::user
