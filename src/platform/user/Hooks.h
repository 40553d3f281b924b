// The message-filter hooks (WH_MSGFILTER). The newest hook is called first;
// it hands a message on with DefHookProc, naming the hook installed before
// it, which SetWindowsHook gave it.
#pragma once

#include <vector>

#include "windows.h"

namespace velquin::user {

class ProcedureCalls;

class Hooks {
public:
    static constexpr FARPROC kFailed = FARPROC(0xFFFFFFFF);

    explicit Hooks(ProcedureCalls& calls) : calls_(calls) {}

    // The hook installed before this one (null when none), or kFailed.
    FARPROC install(short hookId, FARPROC hook, HOOKPROC procedure);
    bool remove(short hookId, FARPROC hook);
    bool installed(FARPROC hook) const;

    // The newest hook's answer for a message the loop has taken; 0 without hooks.
    LRESULT callFilter(short code, WPARAM wParam, LPARAM lParam);
    // DefHookProc: the hook named, if it is still installed, else 0.
    LRESULT callNext(short code, WPARAM wParam, LPARAM lParam, FARPROC next);

private:
    struct Hook {
        FARPROC instance;
        HOOKPROC procedure;
    };
    LRESULT call(const Hook& hook, short code, WPARAM wParam, LPARAM lParam);

    ProcedureCalls& calls_;
    std::vector<Hook> chain_;  // the newest last
};

}  // namespace velquin::user
