/*
 * Keeps the installed hooks in chain_, each pairing the value that identifies it with the
 * procedure to call. callFilter calls only the newest; an older one runs when a hook passes
 * callNext the value that install returned to it.
 */
#include "Hooks.h"

#include <algorithm>

#include "ProcedureCalls.h"

namespace velquin::user {

FARPROC Hooks::install(short hookId, FARPROC hook, HOOKPROC procedure) {
    if (hookId != WH_MSGFILTER || !hook || !procedure) return kFailed;
    FARPROC previous = chain_.empty() ? FARPROC() : chain_.back().instance;
    chain_.push_back({hook, procedure});
    return previous;
}

bool Hooks::remove(short hookId, FARPROC hook) {
    if (hookId != WH_MSGFILTER) return false;
    // Searched from the newest, so a hook installed twice loses its latest entry first.
    auto it = std::find_if(chain_.rbegin(), chain_.rend(), [&](const Hook& h) { return h.instance == hook; });
    if (it == chain_.rend()) return false;
    // A reverse iterator's base is one element further on, so it is advanced once to make base
    // name the found entry itself.
    chain_.erase(std::next(it).base());
    return true;
}

bool Hooks::installed(FARPROC hook) const {
    return std::any_of(chain_.begin(), chain_.end(), [&](const Hook& h) { return h.instance == hook; });
}

LRESULT Hooks::callFilter(short code, WPARAM wParam, LPARAM lParam) {
    if (chain_.empty()) return 0;
    // A copy, because the procedure may install or remove hooks while it runs, which could
    // invalidate a reference into chain_.
    Hook newest = chain_.back();
    return call(newest, code, wParam, lParam);
}

LRESULT Hooks::callNext(short code, WPARAM wParam, LPARAM lParam, FARPROC next) {
    auto it = std::find_if(chain_.begin(), chain_.end(), [&](const Hook& h) { return h.instance == next; });
    if (!next || it == chain_.end()) return 0;
    Hook named = *it;
    return call(named, code, wParam, lParam);
}

LRESULT Hooks::call(const Hook& hook, short code, WPARAM wParam, LPARAM lParam) {
    return calls_.hook(hook.procedure, code, wParam, lParam);
}

}  // namespace velquin::user
