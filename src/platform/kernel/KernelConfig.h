// The kernel's part of what a platform instance is made with: where the
// settings and the previous-instance locks are, the clock, the pen extension.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ProfileOverrides.h"

namespace velquin::kernel {

struct KernelConfig {
    // Folder of settings files named without a directory (control.ini).
    std::filesystem::path settingsDir;
    // Pins the calendar clock to these seconds since 31 December 1899.
    std::optional<int64_t> pinnedCalendarSeconds;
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
    // Settings given for this run alone: the profile operations answer them
    // and never write them to the files.
    std::vector<ProfileOverride> profileOverrides;
};

}  // namespace velquin::kernel
