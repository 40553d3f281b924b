// Every call of one of the program's procedures by the platform goes
// through here, so that the trace records it: an enter record with the
// arguments, the call, a leave record with the result.
#pragma once

#include <string>

#include "windows.h"

namespace velquin {
class Tracer;
}
namespace velquin::kernel {
class Kernel;
}

namespace velquin::user {

class ProcedureCalls {
public:
    ProcedureCalls(kernel::Kernel& kernel, Tracer& trace) : kernel_(kernel), trace_(trace) {}

    // programProcedure false: one of the platform's own procedures, not recorded.
    LRESULT window(WNDPROC procedure, bool programProcedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT hook(HOOKPROC procedure, short code, WPARAM wParam, LPARAM lParam);
    void timer(TIMERPROC procedure, HWND window, UINT message, UINT id, DWORD time);
    // A dialog procedure: always one of the program's.
    BOOL dialog(DLGPROC procedure, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    // The exported name of a procedure, for the trace.
    std::string nameOf(void (*address)()) const;

private:
    kernel::Kernel& kernel_;
    Tracer& trace_;
};

}  // namespace velquin::user
