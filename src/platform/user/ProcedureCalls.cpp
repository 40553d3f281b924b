/*
 * Wraps each call of a procedure in the same steps: refuse it when the run is stopping, call it
 * directly when tracing is off, otherwise record enter, call, and record leave. The four kinds
 * differ in their arguments and in what they answer when refused. Window procedures of the
 * platform itself skip both the refusal and the trace.
 */
#include "ProcedureCalls.h"

#include "core/Platform.h"
#include "kernel/Kernel.h"

namespace velquin::user {

std::string ProcedureCalls::nameOf(void (*address)()) const { return platform_.kernel().procedureName(address); }

// Once the run has ended, the program's code is not entered again: the task is gone.
LRESULT ProcedureCalls::window(WNDPROC procedure, bool programProcedure, HWND window, UINT message, WPARAM wParam,
                               LPARAM lParam) {
    // The platform's own procedures still run while stopping, so its windows go on handling
    // messages; a refused program procedure answers 0.
    if (programProcedure && platform_.stopping()) return 0;
    Tracer& trace = platform_.trace();
    if (!programProcedure || !trace.enabled()) return procedure(window, message, wParam, lParam);
    // The name is looked up once and kept in a local, so enter and leave carry the same one even
    // when the procedure causes further traced calls in between.
    std::string name = nameOf(reinterpret_cast<void (*)()>(procedure));
    trace.enter(name, window, message, wParam, lParam);
    LRESULT result = procedure(window, message, wParam, lParam);
    trace.leave(name, result);
    return result;
}

LRESULT ProcedureCalls::hook(HOOKPROC procedure, short code, WPARAM wParam, LPARAM lParam) {
    if (platform_.stopping()) return 0;
    Tracer& trace = platform_.trace();
    if (!trace.enabled()) return procedure(code, wParam, lParam);
    std::string name = nameOf(reinterpret_cast<void (*)()>(procedure));
    trace.enter(name, code, wParam, lParam);
    LRESULT result = procedure(code, wParam, lParam);
    trace.leave(name, result);
    return result;
}

BOOL ProcedureCalls::dialog(DLGPROC procedure, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // FALSE is what a dialog procedure answers for a message it did not handle.
    if (platform_.stopping()) return FALSE;
    Tracer& trace = platform_.trace();
    if (!trace.enabled()) return procedure(dialog, message, wParam, lParam);
    std::string name = nameOf(reinterpret_cast<void (*)()>(procedure));
    trace.enter(name, dialog, message, wParam, lParam);
    BOOL result = procedure(dialog, message, wParam, lParam);
    trace.leave(name, result);
    return result;
}

void ProcedureCalls::timer(TIMERPROC procedure, HWND window, UINT message, UINT id, DWORD time) {
    if (platform_.stopping()) return;
    Tracer& trace = platform_.trace();
    if (!trace.enabled()) return procedure(window, message, id, time);
    std::string name = nameOf(reinterpret_cast<void (*)()>(procedure));
    trace.enter(name, window, message, id, time);
    procedure(window, message, id, time);
    // A timer procedure returns nothing, so the leave record gets nullptr in place of a result.
    trace.leave(name, nullptr);
}

}  // namespace velquin::user
