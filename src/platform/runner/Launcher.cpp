#include "Launcher.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/CodePage1252.h"
#include "core/Platform.h"
#include "dialogs/DialogManager.h"
#include "display/FrameRateOverlay.h"
#include "display/RealScreens.h"
#include "display/headless/HeadlessDisplay.h"
#include "files/InstanceLock.h"
#include "gdi/BuiltinDesktop.h"
#include "gdi/PngFile.h"
#include "gdi/Surface.h"
#ifndef __EMSCRIPTEN__
#include "idle/IdleWatcher.h"
#endif
#include "kernel/Kernel.h"
#include "runner/FrameRecorder.h"
#include "runner/HackWindow.h"
#include "runner/InputScript.h"
#include "runner/Options.h"
#include "text/FontLibrary.h"
#include "user/User.h"
#include "user/WindowTree.h"

namespace velquin {

namespace runner {
namespace {

constexpr Size kHeadlessScreen{640, 480};
constexpr int kFailureStatus = 1;
constexpr int kUsageStatus = 2;
// A headless run that nothing else ends stops after this much virtual time,
// with the status of --run-for: without a person to end it, it would spin for ever.
constexpr uint64_t kDefaultHeadlessRunMs = 60000;

constexpr std::string_view kScreenSaverMark = "SCRNSAVE :";

bool isScreenSaver(const MODULEDEFINITION& module) {
    return module.description && std::string_view(module.description).starts_with(kScreenSaverMark);
}

// The program's name: its module description without the mark of a screen saver.
std::string programTitle(const MODULEDEFINITION& module) {
    std::string_view description = module.description ? module.description : "";
    if (isScreenSaver(module)) description.remove_prefix(kScreenSaverMark.size());
    return cp1252::toUtf8(description);
}

// A daemon ends its hack with a signal whenever the user comes back, also
// before the display listens for signals or after it stopped: that is the
// hack's normal end, status 0, with nothing drawn that needs taking back.
// Every other run ends the same way; the displays, while they are open, turn
// the signals into the task's end.
extern "C" void endQuietly(int) {
    files::InstanceLock::releaseBeforeExit();
    _exit(0);
}

void endQuietlyOnSignals() {
    struct sigaction action = {};
    action.sa_handler = endQuietly;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) sigaction(signalNumber, &action, nullptr);
}

void report(const std::string& programName, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", programName.c_str(), message.c_str());
}

class Launcher {
public:
    Launcher(const Options& options, std::string programName)
        : options_(options),
          programName_(std::move(programName)),
          hack_(chooseHackWindow(options, processEnvironment())),
          headless_(!hack_.window && options.headless) {}

    int run(PROGRAMENTRY entry, const MODULEDEFINITION& module);

private:
    int fail(const std::string& message, int status) const {
        report(programName_, message);
        return status;
    }
    Size headlessScreen() const { return options_.screen.value_or(kHeadlessScreen); }
    // Configuring (any command line but /s), the program shows in an ordinary window of the desktop.
    bool ordinaryWindow() const { return !headless_ && !hack_.window && !savesScreen(options_.commandLine); }

    std::string checkOptionsForBackEnd() const;
    std::string checkScreenshotFolder() const;
    std::string checkDisplayReached() const;
    std::unique_ptr<Display> openDisplay(const std::vector<ScheduledInput>& script, const MODULEDEFINITION& module,
                                         std::string& error) const;
    PlatformConfig makeConfig(std::string displayName) const;
    bool paintDesktop(Platform& platform, std::string& error) const;
    int runTask(Platform& platform, PROGRAMENTRY entry, const MODULEDEFINITION& module) const;
    int writeScreenshot(Platform& platform, int status) const;

    const Options& options_;
    std::string programName_;
    HackWindowChoice hack_;
    bool headless_;
    FrameRateOverlay* overlay_ = nullptr;  // with --fps, around the display
};

// The daemon's hacks draw their figures in a small monospaced font.
constexpr int kOverlayPointSize = 12;

int Launcher::run(PROGRAMENTRY entry, const MODULEDEFINITION& module) {
    endQuietlyOnSignals();
    std::string problem = hack_.error;
    if (problem.empty()) problem = checkOptionsForBackEnd();
    if (problem.empty()) problem = checkScreenshotFolder();
    if (!problem.empty()) return fail(problem, kUsageStatus);
    problem = checkDisplayReached();
    if (!problem.empty()) return fail(problem, kFailureStatus);

    std::vector<ScheduledInput> script;
    if (options_.inputFile) {
        auto read = readInputScript(*options_.inputFile, headlessScreen());
        if (!read.ok()) return fail(describeProblem(*options_.inputFile, *read.problem), kUsageStatus);
        script = std::move(read.events);
    }
    std::optional<FrameRecorder> frames;
    if (options_.framesDir) {
        frames.emplace(*options_.framesDir, options_.framesEvery.value_or(1));
        if (!frames->prepare(problem)) return fail(problem, kUsageStatus);
    }

    auto display = openDisplay(script, module, problem);
    if (!display) return fail(problem, kFailureStatus);
    std::string displayName = display->displayName();
    if (options_.fps) {
        auto overlay = std::make_unique<FrameRateOverlay>(std::move(display));
        overlay_ = overlay.get();
        display = std::move(overlay);
    }
    Platform platform(makeConfig(std::move(displayName)), std::move(display));
    if (overlay_) overlay_->useFont(platform.fonts().find("monospace", kOverlayPointSize, false));
    if (options_.traceFile && !platform.trace().openFile(options_.traceFile->string(), problem))
        return fail(problem, kUsageStatus);
    if (!paintDesktop(platform, problem)) return fail(problem, kUsageStatus);
    platform.user().setDesktopPicture();
    if (frames) platform.user().afterTimerDispatched = [&] { frames->timerDispatched(platform.screen()); };

    int status = runTask(platform, entry, module);
    // A program that sees a previous instance and makes no window has left
    // the screen to the other copy; its status alone would not tell.
    if (platform.kernel().hadPreviousInstance() && platform.user().tree().windowsMade() == 0)
        report(programName_, std::string("another copy of the program runs") + (hack_.window ? " in this window" : "") +
                                 ", so this one ended at once");
    if (headless_ && !options_.runForMs && status == 124 && platform.now() >= kDefaultHeadlessRunMs)
        report(programName_, "the headless run ended after " + std::to_string(kDefaultHeadlessRunMs / 1000) +
                                 " s of virtual time (--run-for=MS sets another end)");
    if (frames && frames->failed()) status = kFailureStatus;
    // The failure was told when it happened.
    if (!platform.trace().finish()) status = kFailureStatus;
    return writeScreenshot(platform, status);
}

// Some options only mean something on one of the two displays; saying so
// beats ignoring them.
std::string Launcher::checkOptionsForBackEnd() const {
    // The configuration dialog shows and stores the file's settings; a run's
    // own values there would be stored or lost.
    if (!options_.settings.empty() && !hack_.window && !savesScreen(options_.commandLine))
        return "the saver's settings (--interval, --lines, --velocity-x, --velocity-y, --intro) are for saving "
               "the screen (/s), not for the configuration dialog";
    if (hack_.window) {
        if (options_.headless) return "--headless cannot draw into a screen saver's window";
        if (options_.monitor) return "--display is for a window of its own, not a screen saver's window";
        if (options_.windowSystem == WindowSystem::Wayland) return "--wayland cannot draw into a screen saver's window";
    }
    if (headless_) {
        if (options_.nativeScreen) return "--screen=native is for a window display";
        if (options_.desktop == DesktopSource::Capture) return "--desktop=capture needs the window display";
        if (options_.monitor) return "--display is for the window display";
        for (const Rect& monitor : options_.monitors)
            if (intersect(monitor, Rect{0, 0, headlessScreen().width, headlessScreen().height}) != monitor)
                return "--monitors: a monitor of " + std::to_string(monitor.width()) + "x" +
                       std::to_string(monitor.height()) + "+" + std::to_string(monitor.left) + "+" +
                       std::to_string(monitor.top) + " lies outside the screen";
        if (options_.windowSystem != WindowSystem::Either) {
            const char* option = options_.windowSystem == WindowSystem::Wayland ? "--wayland" : "--x11";
            return option + std::string(" is for the window display");
        }
        return {};
    }
    if (!options_.monitors.empty()) return "--monitors is for a headless run (a window has the display's own)";
    if (options_.runForMs) return "--run-for is for a headless run (add --headless)";
    if (options_.instanceLock) return "--instance-lock is for a headless run (a window run always has it)";
    if (options_.inputFile) return "--input is for a headless run (add --headless)";
    return {};
}

// Found now rather than after a long run that then cannot be kept.
std::string Launcher::checkScreenshotFolder() const {
    if (!options_.screenshotFile) return {};
    auto folder = options_.screenshotFile->parent_path();
    std::error_code ignored;
    if (folder.empty() || std::filesystem::is_directory(folder, ignored)) return {};
    return "--screenshot: there is no folder " + folder.string();
}

// Without --headless a run is meant for a screen; one that cannot be reached
// ends the run at once, since a silent run on virtual time is not what anyone asked for.
std::string Launcher::checkDisplayReached() const {
    if (headless_ || hack_.window) return {};
    std::string why = whyNoWindowDisplay();
    if (why.empty()) return {};
    return "no display can be reached (" + why + "); add --headless to run without one";
}

std::unique_ptr<Display> Launcher::openDisplay(const std::vector<ScheduledInput>& script,
                                               const MODULEDEFINITION& module, std::string& error) const {
    if (headless_) {
        auto display = std::make_unique<HeadlessDisplay>(headlessScreen());
        display->endOnSignals();
        display->setMonitors(options_.monitors);
        for (const auto& input : script) display->schedule(input);
        return display;
    }
    WindowDisplayOptions windowOptions;
    windowOptions.monitor = options_.monitor;
    windowOptions.programScreen = options_.screen;
    windowOptions.nativeScreen = options_.nativeScreen;
    windowOptions.foreignWindow = hack_.window;
    windowOptions.windowSystem = options_.windowSystem;
    if (ordinaryWindow()) windowOptions.ordinaryWindowTitle = programTitle(module);
    auto display = openWindowDisplay(windowOptions, error);
    if (!display) error = "cannot open the window display: " + error;
    return display;
}

PlatformConfig Launcher::makeConfig(std::string displayName) const {
    PlatformConfig config;
    config.settingsDir = resolveSettingsDir(options_, processEnvironment());
    config.pinnedCalendarSeconds = options_.clockSeconds;
    config.faults = options_.faults;
    config.penExtension = options_.penExtension;
    config.runForMs = options_.runForMs;
    config.profileOverrides = options_.settings;
    // A headless run is a machine of its own: other copies on this one,
    // headless or in a window, are none of its business.
    config.instanceLock = !headless_ || options_.instanceLock;
    if (headless_ && !config.runForMs) config.runForMs = kDefaultHeadlessRunMs;
    // One saver for each display: the X server's, or the compositor's.
    if (!displayName.empty()) config.instanceScope = "-" + displayName;
    if (hack_.window) {
        const ForeignWindow& window = *hack_.window;
        config.instanceScope += window.root ? "-root" : "-window-" + std::to_string(window.id);
    }
    return config;
}

bool Launcher::paintDesktop(Platform& platform, std::string& error) const {
    gdi::Surface& screen = platform.screen();
    bool capture = options_.desktop == DesktopSource::Capture ||
                   (options_.desktop == DesktopSource::Default && !headless_ && !ordinaryWindow());
    if (options_.desktop == DesktopSource::File) {
        gdi::PngResult read = gdi::readPngInto(screen, options_.desktopFile);
        if (!read.ok) error = "cannot show the desktop picture: " + read.error;
        return read.ok;
    }
    if (capture) {
        std::string reason;
        // The display that shows the screen, beneath the figures of --fps.
        Display& shown = overlay_ ? overlay_->shown() : platform.display();
        if (shown.captureDesktop(screen, reason)) return true;
        // A screen saver's daemon may offer no picture of the desktop, as its
        // user chose, nor may a compositor: that is no mistake to tell about.
        bool expected = (hack_.window || !shown.offersDesktopPicture()) && options_.desktop == DesktopSource::Default;
        if (!expected) report(programName_, "cannot capture the desktop (" + reason + "); showing the built-in one");
    }
    gdi::drawBuiltinDesktop(screen);
    return true;
}

int Launcher::runTask(Platform& platform, PROGRAMENTRY entry, const MODULEDEFINITION& module) const {
    try {
        // A daemon starts its hacks without the platform's command line.
        bool saverByDefault = hack_.window && options_.commandLine.empty();
        int status = platform.runTask(entry, module, saverByDefault ? "/s" : options_.commandLine);
        if (!isScreenSaver(module) || hack_.window || savesScreen(options_.commandLine)) return status;
        // A screen saver's configuration ends with its exit value 1 after OK,
        // Cancel and the close button alike; a launcher or a script hears of
        // a failure only: a dialog that could not be made, settings that
        // could not be saved.
        bool failed = platform.user().dialogs().anyNotMade() || platform.kernel().profiles().lastWriteFailed();
        return failed ? kFailureStatus : 0;
    } catch (const RunStopped& stopped) {
        return stopped.exitStatus;
    }
}

int Launcher::writeScreenshot(Platform& platform, int status) const {
    if (!options_.screenshotFile) return status;
    // The screen as it was seen, with the figures of --fps.
    std::optional<gdi::Surface> seen;
    if (overlay_) overlay_->drawOnto(seen.emplace(platform.screen()));
    gdi::PngResult written = gdi::writePng(seen ? *seen : platform.screen(), *options_.screenshotFile);
    if (written.ok) return status;
    return fail("--screenshot: " + written.error, kFailureStatus);
}

#ifndef __EMSCRIPTEN__
// The saver's words that --when-idle starts it with, checked at the start,
// so that a mistake shows once instead of at every idle time.
idle::SaverStart checkIdleSaver(const std::vector<std::string>& words) {
    idle::SaverStart start;
    OptionsResult parsed = parseOptions(words);
    if (!parsed.ok()) return {parsed.error, {}, {}};
    const Options& options = parsed.options;
    if (options.help || options.version || options.checkDisplay)
        return {"--help, --version and --check-display go without --when-idle", {}, {}};
    if (options.headless || options.root || options.windowId)
        return {"--when-idle starts the saver on the desktop: not with --headless, --root or --window-id", {}, {}};
    if (!options.commandLine.empty() && !savesScreen(options.commandLine))
        return {"--when-idle starts the saver (/s), not '" + options.commandLine + "'", {}, {}};
    start.words = words;
    if (options.commandLine.empty()) start.words.push_back("/s");
    start.settingsDir = resolveSettingsDir(options, processEnvironment());
    return start;
}
#endif

}  // namespace
}  // namespace runner

int launch(int argc, char** argv, PROGRAMENTRY entry, const MODULEDEFINITION& module) {
    std::string programName = "zarn4olv";
    if (argc > 0 && argv[0] && *argv[0]) programName = std::filesystem::path(argv[0]).filename().string();
    std::vector<std::string> words(argv + std::min(argc, 1), argv + argc);
#ifndef __EMSCRIPTEN__
    // A web page has no processes to run a saver in; the page itself waits for idle time.
    if (auto whenIdle = idle::findWhenIdle(words))
        return idle::runWhenIdle(words, *whenIdle, programName, runner::checkIdleSaver);
#endif

    runner::OptionsResult parsed = runner::readCommandLine(words, runner::processEnvironment());
    if (!parsed.ok()) {
        runner::report(programName, parsed.error + " (" + programName + " --help lists the options)");
        return runner::kUsageStatus;
    }
    if (parsed.options.help) {
        std::fputs(runner::usageText(programName).c_str(), stdout);
        std::fflush(stdout);
        return 0;
    }
    if (parsed.options.checkDisplay) {
        // scripts/run.sh reads this line to choose how to run.
        const std::string why = whyNoWindowDisplay();
        const std::string line = why.empty()
                                     ? "The window display is available here.\n"
                                     : "No display can be reached here (" + why + "): a run needs --headless.\n";
        std::fputs(line.c_str(), stdout);
        std::fflush(stdout);
        return why.empty() ? 0 : 1;
    }
    if (parsed.options.version) {
        std::fprintf(stdout, "%s %s (%s)\n", programName.c_str(), VELQUIN_VERSION,
                     runner::programTitle(module).c_str());
        std::fflush(stdout);
        return 0;
    }
    return runner::Launcher(parsed.options, programName).run(entry, module);
}

}  // namespace velquin
