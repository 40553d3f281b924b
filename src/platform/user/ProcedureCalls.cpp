/*
 * Puts the same two checks before each call of a window, hook, dialog or timer procedure: is the
 * kernel stopping, and is the trace on. A stopping run gets zero, or nothing from a timer, without
 * entering the program's code. With the trace off the call goes straight through and no name is
 * looked up. With it on, the name is fetched once and serves both records around the call.
 */
#include "ProcedureCalls.h"

#include "kernel/Kernel.h"
#include "kernel/Trace.h"

namespace velquin::user {

std::string ProcedureCalls::nameOf(void (*address)()) const { return kernel_.procedureName(address); }

// Once the run has ended, the program's code is not entered again: the task is gone.
LRESULT ProcedureCalls::window(WNDPROC procedure, bool programProcedure, HWND window, UINT message, WPARAM wParam,
                               LPARAM lParam) {
    // Only the program's procedures are cut off here; one of the platform's own would still run.
    if (programProcedure && kernel_.stopping()) return 0;
    if (!programProcedure || !trace_.enabled()) return procedure(window, message, wParam, lParam);
    std::string name = nameOf(reinterpret_cast<void (*)()>(procedure));
    trace_.enter(name, window, message, wParam, lParam);
    // A procedure that sends messages comes back into this method, so the inner records stand
    // between this enter and its leave.
    LRESULT result = procedure(window, message, wParam, lParam);
    trace_.leave(name, result);
    return result;
}

LRESULT ProcedureCalls::hook(HOOKPROC procedure, short code, WPARAM wParam, LPARAM lParam) {
    if (kernel_.stopping()) return 0;
    if (!trace_.enabled()) return procedure(code, wParam, lParam);
    std::string name = nameOf(reinterpret_cast<void (*)()>(procedure));
    trace_.enter(name, code, wParam, lParam);
    LRESULT result = procedure(code, wParam, lParam);
    trace_.leave(name, result);
    return result;
}

BOOL ProcedureCalls::dialog(DLGPROC procedure, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (kernel_.stopping()) return FALSE;
    if (!trace_.enabled()) return procedure(dialog, message, wParam, lParam);
    std::string name = nameOf(reinterpret_cast<void (*)()>(procedure));
    trace_.enter(name, dialog, message, wParam, lParam);
    BOOL result = procedure(dialog, message, wParam, lParam);
    trace_.leave(name, result);
    return result;
}

void ProcedureCalls::timer(TIMERPROC procedure, HWND window, UINT message, UINT id, DWORD time) {
    if (kernel_.stopping()) return;
    if (!trace_.enabled()) return procedure(window, message, id, time);
    std::string name = nameOf(reinterpret_cast<void (*)()>(procedure));
    trace_.enter(name, window, message, id, time);
    procedure(window, message, id, time);
    // A timer procedure returns nothing, so nullptr takes the result's place in the record.
    trace_.leave(name, nullptr);
}

}  // namespace velquin::user
