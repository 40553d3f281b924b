// Scripted input for a headless run: one event a line, at virtual
// milliseconds from the start.
//
//   T move X Y                 the pointer moves (clipped to the screen)
//   T down|up left|right|middle
//   T key NAME [down|up]       without down or up: pressed and released
//   T keys COMBO               Alt+F4: modifiers down in order, the key, modifiers up in reverse
//   T type TEXT                the rest of the line, typed as characters
//
// Blank lines and lines starting with '#' are ignored; times never decrease.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Geometry.h"
#include "display/headless/HeadlessDisplay.h"

namespace velquin::runner {

struct ScriptProblem {
    int line = 0;  // 1 for the first line; 0 for the file as a whole
    std::string reason;
};

struct InputScriptResult {
    std::vector<ScheduledInput> events;
    std::optional<ScriptProblem> problem;
    bool ok() const { return !problem; }
};

// The screen's size places the pointer before the first move (at its centre)
// and bounds every move.
[[nodiscard]] InputScriptResult parseInputScript(std::string_view text, Size screen);

// Reads and parses a script file.
[[nodiscard]] InputScriptResult readInputScript(const std::filesystem::path& file, Size screen);

// "FILE:LINE: reason", or "FILE: reason" for the file as a whole.
std::string describeProblem(const std::filesystem::path& file, const ScriptProblem& problem);

// The virtual-key code of a key name (a letter, a digit, F1 to F12, Enter,
// Escape, ...), without regard to case.
std::optional<WORD> virtualKeyNamed(std::string_view name);

}  // namespace velquin::runner
