// KERNEL: the task and its module (resources, exports, procedure instances),
// settings files, text operations, the calendar clock.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "KernelConfig.h"
#include "ProcedureInstances.h"
#include "ProfileStore.h"
#include "windows.h"

namespace velquin {
class Tracer;
}

namespace velquin::files {
class InstanceLock;
}

namespace velquin::kernel {

// The platform's rule for texts handed out into a buffer: at most size - 1
// characters, always terminated when size > 0; returns the count.
int copyToBuffer(std::string_view text, char* buffer, int size);

class Kernel {
public:
    Kernel(KernelConfig config, Tracer& trace);
    ~Kernel();

    const KernelConfig& config() const { return config_; }

    // Task start: loads the module, finds a previous instance, calls the
    // entry and returns its result as the exit status.
    int runTask(PROGRAMENTRY entry, const MODULEDEFINITION& module, const std::string& commandLine);

    // Makes the module the running program's, with its instance handle; the
    // first half of the task start, also for tests that call the program's
    // operations without an entry. Once per platform.
    void loadModule(const MODULEDEFINITION& module);

    // The module that runs, or null before the task starts.
    const MODULEDEFINITION* module() const { return module_; }
    HINSTANCE instance() const { return instance_; }
    // The task was started with a previous instance: another copy runs.
    bool hadPreviousInstance() const { return hadPreviousInstance_; }

    // The exported name of one of the program's procedures, for the trace;
    // a procedure without one gets a name of its own ("proc1", ...) by first sight.
    std::string procedureName(void (*address)()) const;

    // Procedure instances made by MakeProcInstance: the procedure behind one,
    // or null when the address is not a live instance of that kind.
    DLGPROC dialogProcedure(FARPROC instance) const;
    HOOKPROC hookProcedure(FARPROC instance) const;
    ProcedureInstances& procedureInstances() { return procedureInstances_; }

    // The dialog template named by a resource name, or null.
    const DIALOGTEMPLATE* findDialog(HINSTANCE instance, LPCSTR name) const;

    // The pen extension's module handle (0 when none is installed).
    WORD penExtensionModule() const;

    // Resources. loadString copies at most size - 1 characters and always
    // terminates when size > 0; it returns the count, 0 for a missing string.
    int loadString(HINSTANCE instance, UINT id, char* buffer, int size) const;
    HICON loadIcon(HINSTANCE instance, LPCSTR name) const;
    // The image behind an icon handle, or null.
    const ICONRESOURCE* icon(HICON icon) const;

    // A module's export by name (or by ordinal), or null.
    FARPROC procAddress(HMODULE module, LPCSTR name) const;
    // What a call of a procedure address does: the pen extension's entry
    // records itself in the trace; anything else does nothing and gives 0.
    LRESULT callProcedure(FARPROC procedure, WORD first, WORD second);

    ProfileStore& profiles() { return profiles_; }

    // Seconds since 31 December 1899, local time, or the pinned clock.
    LONG calendarTime() const;

    // Ends the run with this exit status, from wherever the program is (it
    // throws RunStopped). From here on no window hears a message and none of
    // the program's procedures runs, also while the platform's own state
    // unwinds: the task is gone.
    [[noreturn]] void stopRun(int exitStatus);
    bool stopping() const { return stopping_; }

private:
    KernelConfig config_;
    Tracer& trace_;
    bool stopping_ = false;
    const MODULEDEFINITION* module_ = nullptr;
    HINSTANCE instance_;
    std::unique_ptr<files::InstanceLock> lock_;
    bool hadPreviousInstance_ = false;
    std::vector<const ICONRESOURCE*> icons_;
    ProcedureInstances procedureInstances_;
    ProfileStore profiles_;
    mutable std::map<void (*)(), std::string> madeUpNames_;
};

}  // namespace velquin::kernel
