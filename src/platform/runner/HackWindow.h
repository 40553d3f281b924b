// The window that a screen-saver daemon hands the program, by XScreenSaver's
// conventions: --window-id names it; --root means the window in
// XSCREENSAVER_WINDOW, else the root window; XSCREENSAVER_WINDOW alone means
// that window too. Without any of them the program makes its own window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/RealScreens.h"
#include "runner/Options.h"

namespace velquin::runner {

struct HackWindowChoice {
    std::optional<ForeignWindow> window;  // none: not a daemon's hack
    std::string error;                    // one line; empty when the choice was clear
    bool ok() const { return error.empty(); }
};

[[nodiscard]] HackWindowChoice chooseHackWindow(const Options& options, const EnvironmentLookup& environment);

// The words after the program's name, read by the daemon's rules when they
// put the program into a daemon's window (see CommandLineRules), else as the
// platform's command line.
[[nodiscard]] OptionsResult readCommandLine(const std::vector<std::string>& words,
                                            const EnvironmentLookup& environment);

// An X window id, decimal or hexadecimal after "0x", as daemons write them.
std::optional<uint32_t> parseWindowId(std::string_view text);

}  // namespace velquin::runner
