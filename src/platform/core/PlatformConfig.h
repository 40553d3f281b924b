// What a platform instance is made with: the choices of the command line or
// of a test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/Faults.h"
#include "gdi/InstructionSet.h"
#include "kernel/ProfileOverrides.h"

namespace velquin {

struct PlatformConfig {
    // Folder of settings files named without a directory (control.ini).
    std::filesystem::path settingsDir;
    // Pins the calendar clock to these seconds since 31 December 1899.
    std::optional<int64_t> pinnedCalendarSeconds;
    std::vector<PlannedFault> faults;
    bool penExtension = false;
    // Whether other running copies of the program count as previous
    // instances; false: the run is a machine of its own, the only copy there is.
    bool instanceLock = true;
    // Folder of the previous-instance locks; empty: the user's runtime folder.
    std::filesystem::path lockDir;
    // Copies of the program with different scopes do not count as previous
    // instances of each other: each display (an X server, a Wayland
    // compositor) has a saver of its own, and in the windows of a
    // screen-saver daemon, which runs one copy for each monitor, each window
    // is a desktop of its own.
    std::string instanceScope;
    // A headless run stops after this much virtual time, with exit status 124.
    std::optional<uint64_t> runForMs;
    // Fonts come from these folders alone (none at all when empty); unset:
    // the system's fontconfig configuration.
    std::optional<std::vector<std::filesystem::path>> fontFolders;
    // The pixel kernels' instruction set; unset: the fastest the processor
    // runs, or the one VELQUIN_INSTRUCTION_SET asks for.
    std::optional<gdi::InstructionSet> instructionSet;
    // Settings given for this run alone: the profile operations answer them
    // and never write them to the files.
    std::vector<kernel::ProfileOverride> profileOverrides;
};

}  // namespace velquin
