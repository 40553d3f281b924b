// KERNEL: the task and its module (resources, exports, procedure instances),
// settings files, text operations, the calendar clock.
#pragma once

#include <string>

#include "windows.h"

namespace velquin {
class Platform;
}

namespace velquin::kernel {

class Kernel {
public:
    explicit Kernel(Platform& platform);
    ~Kernel();

    // Task start: instance handles, previous instance, the entry's call.
    int runTask(PROGRAMENTRY entry, const MODULEDEFINITION& module, const std::string& commandLine);

    // The module that runs, or null before the task starts.
    const MODULEDEFINITION* module() const { return module_; }
    HINSTANCE instance() const { return instance_; }

    // The exported name of one of the program's procedures, for the trace;
    // a procedure without one gets a name made from its address.
    std::string procedureName(void (*address)()) const;

    // Procedure instances made by MakeProcInstance: the procedure behind one,
    // or null when the address is not a live instance of that kind.
    DLGPROC dialogProcedure(FARPROC instance) const;
    HOOKPROC hookProcedure(FARPROC instance) const;

    // The dialog template named by a resource name, or null.
    const DIALOGTEMPLATE* findDialog(HINSTANCE instance, LPCSTR name) const;

    // The pen extension's module handle (0 when none is installed).
    WORD penExtensionModule() const;

private:
    Platform& platform_;
    const MODULEDEFINITION* module_ = nullptr;
    HINSTANCE instance_;
};

}  // namespace velquin::kernel
