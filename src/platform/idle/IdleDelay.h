// How long the desktop must have had no input before the saver starts, and
// whether it starts at all: --when-idle's DELAY, else the Desktop settings'
// "Delay" as the platform kept it, ScreenSaveTimeOut (seconds) in the
// [windows] section of win.ini, else 5 minutes. ScreenSaveActive=0 there
// is no saver chosen in the Desktop settings: nothing starts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace velquin::idle {

// The delays that a value may give: at least a second, at most a day.
constexpr uint32_t kShortestDelayMs = 1000;
constexpr uint32_t kLongestDelayMs = 24u * 60 * 60 * 1000;
constexpr uint32_t kDefaultDelayMs = 5 * 60 * 1000;

// DELAY: whole minutes ("5"), or whole seconds or minutes with their unit
// ("90s", "5m"); nullopt for anything else or outside the limits.
std::optional<uint32_t> parseDelay(std::string_view text);

struct DesktopSaverSettings {
    uint32_t delayMs = kDefaultDelayMs;
    bool active = true;
};

// win.ini in the settings folder, read fresh; a missing file, key or a value
// that is no delay in the limits gives the defaults.
DesktopSaverSettings readDesktopSaverSettings(const std::filesystem::path& settingsDir);

}  // namespace velquin::idle
