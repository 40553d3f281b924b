/*
 * Plays the operating system for one program: it starts the program's entry point and answers its
 * requests for strings, dialogs, icons and procedure addresses. runTask first records the module
 * through loadModule, then settles whether another copy is running, and only then calls the entry.
 * The lookups read the tables of that recorded module, so before loadModule they find nothing of
 * the program's own. Handles given out are plain numbers worked out from table positions, and are
 * turned back into positions the same way.
 */
#include "Kernel.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "files/InstanceLock.h"
#include "CalendarClock.h"
#include "RunStopped.h"
#include "SystemIcons.h"
#include "Trace.h"

namespace velquin::kernel {

namespace {

// Handles and addresses of the one task the platform runs. They only have to
// be nonzero, fit their 16 or 32 bits and stay apart.
constexpr WORD kInstanceHandle = 0x1D46;
constexpr WORD kPreviousInstanceHandle = 0x1C86;
constexpr WORD kPenModuleHandle = 0x2E16;
constexpr WORD kFirstIconHandle = 0x0C20;
// Exports are at selector 0x0017 with their ordinal as the offset; the pen
// extension's entry is in a segment of its own.
constexpr DWORD kExportSelector = 0x00170000;
constexpr DWORD kRegisterPenAppAddress = 0x00370010;

}  // namespace

// At most size - 1 characters are copied so that the terminator always fits, and the count
// returned leaves it out: "Hello" into a buffer of 4 gives "Hel" and 3.
int copyToBuffer(std::string_view text, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    size_t count = std::min(text.size(), size_t(size - 1));
    text.copy(buffer, count);
    buffer[count] = '\0';
    return int(count);
}

// profiles_ is built from config_, since the parameter has been moved from by then; config_ must
// therefore stay declared before profiles_ in the class.
Kernel::Kernel(KernelConfig config, Tracer& trace)
    : config_(std::move(config)),
      trace_(trace),
      profiles_(config_.settingsDir, ProfileOverrides(config_.profileOverrides)) {
    auto system = systemIcons();
    icons_.assign(system.begin(), system.end());
}

Kernel::~Kernel() = default;

// Only pointers into the module are kept, so it must outlive this object. Its icons go behind the
// system's, an order loadIcon relies on.
void Kernel::loadModule(const MODULEDEFINITION& module) {
    assert(!module_ && "one task a platform");
    module_ = &module;
    instance_ = HINSTANCE(kInstanceHandle);
    for (short i = 0; i < module.iconCount; ++i) icons_.push_back(&module.icons[i]);
}

int Kernel::runTask(PROGRAMENTRY entry, const MODULEDEFINITION& module, const std::string& commandLine) {
    loadModule(module);
    if (config_.instanceLock) {
        std::string lockName = std::string(module.moduleName ? module.moduleName : "") + config_.instanceScope;
        lock_ = std::make_unique<files::InstanceLock>(config_.lockDir, lockName);
        // A lock error is reported but does not stop the run.
        if (!lock_->error().empty())
            std::fprintf(stderr, "velquin: previous instance unknown: %s\n", lock_->error().c_str());
        hadPreviousInstance_ = lock_->anotherCopyRuns();
    }
    HINSTANCE previous = hadPreviousInstance_ ? HINSTANCE(kPreviousInstanceHandle) : HINSTANCE();

    // The program may write into its command line, as into the platform's.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    trace_.enter("SaverMain", instance_, previous, json::Text{line.data()}, short(SW_SHOWNORMAL));
    WORD result = entry(instance_, previous, line.data(), SW_SHOWNORMAL);
    // Not reached when stopRun's exception passes out of the entry.
    trace_.leave("SaverMain", result);
    return result;
}

std::string Kernel::procedureName(void (*address)()) const {
    if (module_) {
        for (short i = 0; i < module_->exportCount; ++i)
            if (module_->exports[i].address == address) return module_->exports[i].name;
    }
    // The size is taken after the insertion, so the first unknown address becomes proc1, and
    // asking again gives the same name.
    auto [entry, added] = madeUpNames_.try_emplace(address);
    if (added) entry->second = "proc" + std::to_string(madeUpNames_.size());
    return entry->second;
}

DLGPROC Kernel::dialogProcedure(FARPROC instance) const { return procedureInstances_.dialogProcedure(instance); }
HOOKPROC Kernel::hookProcedure(FARPROC instance) const { return procedureInstances_.hookProcedure(instance); }

const DIALOGTEMPLATE* Kernel::findDialog(HINSTANCE instance, LPCSTR name) const {
    // Dialogs are found by number only; a name that is a real string pointer is refused.
    if (!module_ || instance != instance_ || !name || !IS_INTRESOURCE(name)) return nullptr;
    auto id = UINT(reinterpret_cast<uintptr_t>(name));
    for (short i = 0; i < module_->dialogCount; ++i)
        if (module_->dialogs[i].id == id) return &module_->dialogs[i];
    return nullptr;
}

WORD Kernel::penExtensionModule() const { return config_.penExtension ? kPenModuleHandle : 0; }

int Kernel::loadString(HINSTANCE instance, UINT id, char* buffer, int size) const {
    if (module_ && instance == instance_) {
        for (short i = 0; i < module_->stringCount; ++i)
            if (module_->strings[i].id == id) return copyToBuffer(module_->strings[i].text, buffer, size);
    }
    // A missing string leaves an empty text rather than what the buffer held.
    return copyToBuffer("", buffer, size);
}

HICON Kernel::loadIcon(HINSTANCE instance, LPCSTR name) const {
    if (!name || !IS_INTRESOURCE(name)) return HICON();
    auto id = UINT(reinterpret_cast<uintptr_t>(name));
    // The system's icons come first in the table, the module's after them.
    const size_t systemCount = systemIcons().size();
    // A null instance searches the system's icons alone, any other the module's alone. The handle
    // carries the index in the whole table: with 5 system icons, the module's first gets 0x0C20 +
    // 5 = 0x0C25.
    size_t first = instance ? systemCount : 0;
    size_t end = instance ? icons_.size() : systemCount;
    if (instance && instance != instance_) return HICON();
    for (size_t i = first; i < end; ++i)
        if (icons_[i]->id == id) return HICON(WORD(kFirstIconHandle + i));
    return HICON();
}

const ICONRESOURCE* Kernel::icon(HICON icon) const {
    // A handle below the first wraps round to a huge index here, which the range tests turn into
    // null.
    size_t index = size_t(icon.value) - kFirstIconHandle;
    return icon.value >= kFirstIconHandle && index < icons_.size() ? icons_[index] : nullptr;
}

FARPROC Kernel::procAddress(HMODULE module, LPCSTR name) const {
    if (!name || !module) return FARPROC();
    // Without the pen extension this compares with 0, which cannot match because a null module has
    // already been turned away.
    if (module.value == penExtensionModule()) {
        bool isEntry = !IS_INTRESOURCE(name) && std::string_view(name) == "RegisterPenApp";
        return isEntry ? FARPROC(kRegisterPenAppAddress) : FARPROC();
    }
    if (!module_ || module != instance_) return FARPROC();
    for (short i = 0; i < module_->exportCount; ++i) {
        WORD ordinal = WORD(i + 1);
        // Ordinals count from 1, so exports[2] is ordinal 3 and its address 0x00170003.
        bool match = IS_INTRESOURCE(name) ? reinterpret_cast<uintptr_t>(name) == ordinal
                                          : std::string_view(name) == module_->exports[i].name;
        if (match) return FARPROC(kExportSelector | ordinal);
    }
    return FARPROC();
}

LRESULT Kernel::callProcedure(FARPROC procedure, WORD first, WORD second) {
    if (procedure.address == kRegisterPenAppAddress && penExtensionModule()) {
        trace_.call("RegisterPenApp", LRESULT(0), first, second);
        return 0;
    }
    return 0;
}

// The namespace is spelled out because the member of the same name hides the free function.
LONG Kernel::calendarTime() const { return kernel::calendarTime(config_.pinnedCalendarSeconds); }

// The flag is set first, as nothing after the throw would run.
void Kernel::stopRun(int exitStatus) {
    stopping_ = true;
    throw RunStopped{exitStatus};
}

}  // namespace velquin::kernel
