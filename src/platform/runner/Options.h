// The launcher's command line: `zarn4olv [platform options] [--] [command line ...]`.
// The options are read into a plain record first, without a platform, so
// that every mistake is found before the program starts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Faults.h"
#include "base/Geometry.h"
#include "kernel/ProfileOverrides.h"
#include "display/WindowSystem.h"

namespace velquin::runner {

// What the screen shows before the program starts.
enum class DesktopSource {
    Default,  // builtin when headless, a capture of the real desktop in a window
    Builtin,
    Capture,
    File,
};

struct Options {
    bool headless = false;
    std::optional<Size> screen;
    bool nativeScreen = false;  // --screen=native: the display's or the window's own size
    DesktopSource desktop = DesktopSource::Default;
    std::filesystem::path desktopFile;
    std::optional<int> monitor;
    // Headless: the machine's monitors on the screen (--monitors=WxH+X+Y,...).
    std::vector<Rect> monitors;
    // --x11 or --wayland: which window system where the session has both.
    WindowSystem windowSystem = WindowSystem::Either;
    std::optional<std::filesystem::path> settingsDir;
    std::optional<int64_t> clockSeconds;
    std::optional<uint64_t> runForMs;
    std::optional<std::filesystem::path> inputFile;
    std::optional<std::filesystem::path> screenshotFile;
    std::optional<std::filesystem::path> framesDir;
    std::optional<int> framesEvery;
    std::optional<std::filesystem::path> traceFile;
    std::vector<PlannedFault> faults;
    bool penExtension = false;
    // Headless: other copies of the program count as previous instances, as in a window.
    bool instanceLock = false;
    // A screen-saver daemon's window to draw into (see runner/HackWindow.h).
    std::optional<uint32_t> windowId;
    bool root = false;
    // The frames per second and the processor load in the lower-left corner.
    bool fps = false;
    // The program's settings given for this run (see runner/SettingOptions.h).
    std::vector<kernel::ProfileOverride> settings;
    bool help = false;
    // Says whether a real screen can be reached here (scripts ask before they choose).
    bool checkDisplay = false;
    bool version = false;

    // The words after the options, joined by single blanks: the text the
    // program's entry receives, exactly.
    std::string commandLine;
};

struct OptionsResult {
    Options options;
    std::string error;  // one line; empty when the words were understood
    bool ok() const { return error.empty(); }
};

// How the words after the options are read. A screen-saver daemon's hack
// takes options anywhere, and its only command line is the saver's.
enum class CommandLineRules {
    Platform,  // the first word that is no option starts the command line
    Daemon,    // every word is an option or the saver's /s; anything else is refused
};

// The words after the program's name.
[[nodiscard]] OptionsResult parseOptions(const std::vector<std::string>& words,
                                         CommandLineRules rules = CommandLineRules::Platform);

// The command lines that make a screen saver save the screen: "/s", "-s"
// or "s", in either case.
bool savesScreen(std::string_view commandLine);

// The text of --help.
std::string usageText(std::string_view programName);

// Looks up an environment variable; nullopt when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
EnvironmentLookup processEnvironment();

// The folder of settings files named without a directory: --settings-dir,
// else VELQUIN_SETTINGS_DIR, else $XDG_CONFIG_HOME/velquin, else
// ~/.config/velquin. Empty variables count as unset. The folder is not created here.
std::filesystem::path resolveSettingsDir(const Options& options, const EnvironmentLookup& environment);

}  // namespace velquin::runner
