/*
 * Turns the text of a delay, from the command line or from win.ini, into milliseconds within the
 * shared limits. Both paths use the same whole-number parse and range check. They differ on
 * failure: parseDelay hands back nullopt, so that its caller can complain, while the win.ini
 * reader quietly keeps the default.
 */
#include "IdleDelay.h"

#include <charconv>

#include "kernel/ProfileStore.h"

namespace velquin::idle {

namespace {

// The number must fill the whole text: a sign, a space, a trailing letter or a value beyond 64
// bits gives nullopt.
std::optional<uint64_t> wholeNumber(std::string_view text) {
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<uint32_t> withinLimits(uint64_t ms) {
    if (ms < kShortestDelayMs || ms > kLongestDelayMs) return std::nullopt;
    return uint32_t(ms);
}

}  // namespace

std::optional<uint32_t> parseDelay(std::string_view text) {
    uint64_t unitMs = 60 * 1000;
    if (text.ends_with('s')) {
        unitMs = 1000;
        text.remove_suffix(1);
    } else if (text.ends_with('m')) {
        text.remove_suffix(1);
    }
    auto number = wholeNumber(text);
    // Anything above the limit in either unit is refused before it is multiplied.
    if (!number || *number > kLongestDelayMs / 1000) return std::nullopt;
    // "1440" gives 1440 * 60000 = 86400000, exactly the longest delay; "1441" passes the check
    // above and is refused here.
    return withinLimits(*number * unitMs);
}

DesktopSaverSettings readDesktopSaverSettings(const std::filesystem::path& settingsDir) {
    kernel::ProfileStore store(settingsDir);
    DesktopSaverSettings settings;
    if (auto timeout = store.readString("windows", "ScreenSaveTimeOut", "win.ini"))
        if (auto seconds = wholeNumber(*timeout); seconds && *seconds <= kLongestDelayMs / 1000)
            settings.delayMs = withinLimits(*seconds * 1000).value_or(kDefaultDelayMs);
    if (auto active = store.readString("windows", "ScreenSaveActive", "win.ini"))
        settings.active = kernel::ProfileStore::parseInt(*active) != 0;
    return settings;
}

}  // namespace velquin::idle
