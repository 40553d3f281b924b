// Start-up and the modes, through the real headless executable: the
// command-line table, exit statuses, the second copy, the pen extension and
// the failures of the platform's operations.
#include <gtest/gtest.h>

#include <fstream>

#include "host/SaverMain.h"
#include "resources/Module.h"
#include "saver/SaverTestSupport.h"
#include "support/ExecutableRun.h"
#include "support/TestPlatform.h"
#include "user/User.h"

namespace saver::testing {
namespace {

// The three modes as a trace can tell them apart. The two configure modes open the same dialog and
// differ only in its owner window: the active window, or none.
enum class Mode { Saver, ConfigureOwned, ConfigureAlone };

const char* nameOf(Mode mode) {
    switch (mode) {
        // Names rather than numbers, so that a failed comparison prints which mode was meant. The
        // default stands for ConfigureAlone, so a mode added to the enum needs a case here or it
        // is reported under that name.
        case Mode::Saver: return "saver";
        case Mode::ConfigureOwned: return "configure with owner";
        default: return "configure without owner";
    }
}

// Escape ends a saver run, and cancels the configuration dialog.
const char* kKeyAtOneSecond = "1000 key Escape\n";

// A run of the executable with these words as the command line, ended by the key.
ProcessRun runWith(std::vector<std::string> words, std::vector<std::string> platformOptions = {}) {
    ProcessOptions options;
    options.commandWords = std::move(words);
    options.inputScript = kKeyAtOneSecond;
    options.platformOptions = std::move(platformOptions);
    // A backstop beside the key: Escape comes at 1000, so a run that does not react to it is still
    // bounded. It is added after the caller's own options, and callers need not pass it
    // themselves.
    options.platformOptions.push_back("--run-for=5000");
    return runSaverProcess(options);
}

// Tells the mode from what the run did, not from what it was asked to do. It suits only runs that
// get as far as their window or dialog: a saver whose RegisterClass fails never calls
// CreateWindowEx and would be taken for a configure run.
Mode modeOf(const ProcessRun& run) {
    if (countCalls(run.trace, "CreateWindowEx") > 0) return Mode::Saver;
    return countCalls(run.trace, "GetActiveWindow") > 0 ? Mode::ConfigureOwned : Mode::ConfigureAlone;
}

// One command line, split into the words passed to the process, and the mode it has to lead to.
struct CommandLineCase {
    std::vector<std::string> words;
    Mode mode;
};

// A lone s or c counts in either letter case, bare or after one / or -, but only when it is the
// whole command line. Anything more, as in "/c:123" or "-s -c", falls through to configuring
// without an owner, and so does an empty command line.
const CommandLineCase commandLineCases[] = {
    {{"/s"}, Mode::Saver},
    {{"/S"}, Mode::Saver},
    {{"-s"}, Mode::Saver},
    {{"-S"}, Mode::Saver},
    {{"s"}, Mode::Saver},
    {{"S"}, Mode::Saver},
    {{"/c"}, Mode::ConfigureOwned},
    {{"/C"}, Mode::ConfigureOwned},
    {{"-c"}, Mode::ConfigureOwned},
    {{"-C"}, Mode::ConfigureOwned},
    {{"c"}, Mode::ConfigureOwned},
    {{"C"}, Mode::ConfigureOwned},
    {{}, Mode::ConfigureAlone},
    {{"/p"}, Mode::ConfigureAlone},
    {{"x"}, Mode::ConfigureAlone},
    {{"/s", ""}, Mode::ConfigureAlone},  // "/s " with its blank
    {{"-s", "-c"}, Mode::ConfigureAlone},
    {{"/c:123"}, Mode::ConfigureAlone},
};

TEST(CommandLine, ChoosesTheModeAndItsExitStatus) {
    for (const auto& c : commandLineCases) {
        std::string text;
        // Joined by single blanks, with none before the first word, so the words "/s" and "" read
        // "/s " in the failure message and can be told from the plain "/s".
        for (size_t i = 0; i < c.words.size(); ++i) text += (i ? " " : "") + c.words[i];
        SCOPED_TRACE("command line \"" + text + "\"");
        ProcessRun run = runWith(c.words);
        // One side is made a std::string so that the texts are compared; two const char* would be
        // compared by address.
        EXPECT_EQ(nameOf(modeOf(run)), std::string(nameOf(c.mode))) << run.output;
        if (c.mode == Mode::Saver) {
            EXPECT_EQ(run.exitStatus, 0) << run.output;
            // A saver run opens no dialog, so the checks below would fail on it.
            continue;
        }
        // Cancelled: the dialog ended as it should, so the process ends with 0; its own result is in the trace.
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        auto dialogs = callsNamed(run.trace, "DialogBox");
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].result, "0");
        auto args = listItems(dialogs[0].args);
        ASSERT_EQ(args.size(), 4u);
        EXPECT_EQ(args[1], "2003");
        // The owner's handle differs from run to run, so the expected value is taken from the
        // trace: what GetActiveWindow returned has to arrive as the dialog's third argument.
        // Without an owner that argument is 0, and GetActiveWindow is not looked up because such a
        // run does not call it.
        std::string owner = c.mode == Mode::ConfigureAlone ? "0" : callsNamed(run.trace, "GetActiveWindow")[0].result;
        EXPECT_EQ(args[2], owner);
        EXPECT_EQ(countCalls(run.trace, "RegisterClass"), 0);
    }
}

TEST(CommandLine, ConfigureModeEndsWithZeroWhenItsProcedureInstanceCannotBeMade) {
    // With the second instance refused, the mode gives up before it even asks for an owner window,
    // yet the hook installed earlier still has to be removed.
    ProcessRun run = runWith({"/c"}, {"--fault=MakeProcInstance:2"});  // the first is the help hook's
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(countCalls(run.trace, "DialogBox"), 0);
    EXPECT_EQ(countCalls(run.trace, "GetActiveWindow"), 0);
    EXPECT_EQ(countCalls(run.trace, "UnhookWindowsHook"), 1);
}

// A dialog that cannot be made is the one failure of configure mode that the
// platform itself sees, beside settings that could not be saved.
TEST(CommandLine, ConfigureModeWithoutAFontEndsWithOneAndSaysWhy) {
    velquin::testing::TemporaryFolder folder;
    // A fontconfig file that names no font folders leaves the process without a single font,
    // whatever the machine has installed.
    const auto noFonts = folder.path() / "fonts.conf";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the executable reads it.
    std::ofstream(noFonts) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    velquin::testing::ExecutableEnvironment environment;
    environment.variables = {{"FONTCONFIG_FILE", noFonts.string()}};
    // Started directly and not through runWith, because this test needs to set an environment
    // variable and to read the error output by itself. No key is scripted, since no dialog is
    // expected to come up and wait for one.
    auto run = velquin::testing::runExecutable(
        {"--headless", "--settings-dir=" + folder.path().string(), "--run-for=5000", "/c"}, environment);
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_NE(run.err.find("no font for \"Arial\" 8 pt"), std::string::npos) << run.err;
}

TEST(CommandLine, StartUpMakesItsCallsInOrderAndUndoesThemAtTheEnd) {
    ProcessRun run = runWith({"/c"});
    // The calls of SaverMain itself, not those of the dialog's procedure.
    std::vector<std::string> names;
    int start = -1;
    // Stops at the first entry into SaverMain. If there is none, start stays -1 and the assertion
    // below ends the test before the value is used as an index.
    for (size_t i = 0; i < run.trace.size() && start < 0; ++i)
        if (run.trace[i].kind == "enter" && run.trace[i].name == "SaverMain") start = int(i);
    ASSERT_GE(start, 0) << run.output;
    // The string comparisons are left out, so the list below pins the calls that set something up
    // or take it down and not how the command line is matched.
    for (const auto& record : procedureCall(run.trace, start).calls)
        if (record.name != "lstrcmpi") names.push_back(record.name);
    // The set-up is undone in reverse. The first MakeProcInstance is for the hook and the second
    // for the dialog; the first FreeProcInstance therefore releases the dialog's, and the hook's
    // is freed only after UnhookWindowsHook, while nothing can call through it any more.
    const std::vector<std::string> expected = {
        "GetSystemMetrics", "GetProcAddress",   "LoadString",        "RegisterWindowMessage",
        "MakeProcInstance", "SetWindowsHook",   "MakeProcInstance",  "GetActiveWindow",
        "DialogBox",        "FreeProcInstance", "UnhookWindowsHook", "FreeProcInstance",
    };
    EXPECT_EQ(names, expected);
    auto first = callsNamed(run.trace, "GetSystemMetrics");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0].args, "[" + std::to_string(SM_PENWINDOWS) + "]");
    auto lookUp = callsNamed(run.trace, "GetProcAddress");
    ASSERT_EQ(lookUp.size(), 1u);
    EXPECT_EQ(listItems(lookUp[0].args)[1], "\"RegisterPenApp\"");
    auto message = callsNamed(run.trace, "RegisterWindowMessage");
    ASSERT_EQ(message.size(), 1u);
    EXPECT_EQ(message[0].args, "[\"Screen Saver.Velquin Zar4 Olv\"]");
    // The hook removed is the one installed, and its instance is freed last.
    auto hookInstance = callsNamed(run.trace, "MakeProcInstance")[0].result;
    EXPECT_EQ(callsNamed(run.trace, "SetWindowsHook")[0].args, "[-1," + hookInstance + "]");
    EXPECT_EQ(callsNamed(run.trace, "UnhookWindowsHook")[0].args, "[-1," + hookInstance + "]");
    EXPECT_EQ(callsNamed(run.trace, "FreeProcInstance").back().args, "[" + hookInstance + "]");
}

TEST(CommandLine, WithoutARegisteredHelpMessageNoHookIsInstalled) {
    for (const char* mode : {"/s", "/c"}) {
        SCOPED_TRACE(mode);
        ProcessRun run = runWith({mode}, {"--fault=RegisterWindowMessage"});
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(countCalls(run.trace, "SetWindowsHook"), 0);
        // Removal depends on the installation: a hook that was never set must not be unhooked
        // either.
        EXPECT_EQ(countCalls(run.trace, "UnhookWindowsHook"), 0);
        // Only the configuration dialog's procedure instance is made.
        EXPECT_EQ(countCalls(run.trace, "MakeProcInstance"), std::string(mode) == "/s" ? 0 : 1);
    }
}

TEST(CommandLine, ASaverWindowThatCannotBeMadeEndsWithZero) {
    const struct {
        const char* fault;
        // How many CreateWindowEx calls the trace has to show. A refused call is recorded too, so
        // the second case expects 1, while a failed RegisterClass stops the saver before it asks
        // for a window.
        int windowsAsked;
    } cases[] = {{"--fault=RegisterClass", 0}, {"--fault=CreateWindowEx", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        ProcessRun run = runWith({"/s"}, {c.fault});
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(countCalls(run.trace, "RegisterClass"), 1);
        EXPECT_EQ(countCalls(run.trace, "CreateWindowEx"), c.windowsAsked);
        // The message loop must not be entered without a window, but the hook set at start-up is
        // still taken down, as the next check shows.
        EXPECT_EQ(countCalls(run.trace, "GetMessage"), 0);
        EXPECT_EQ(countCalls(run.trace, "UnhookWindowsHook"), 1);
    }
}

TEST(CommandLine, WithoutATimerTheDesktopStaysAndNoTimerIsKilled) {
    velquin::testing::TemporaryFolder folder;
    auto desktopShot = folder.path() / "desktop.png";
    auto saverShot = folder.path() / "saver.png";
    // A configure run leaves the desktop as it found it.
    ASSERT_EQ(runWith({"/c"}, {"--screenshot=" + desktopShot.string()}).exitStatus, 0);
    ProcessRun run = runWith({"/s"}, {"--fault=SetTimer", "--screenshot=" + saverShot.string()});
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    // The failed attempt itself is in the trace, so 1 here means asked once and not tried again.
    // With no timer there is nothing to kill and no step that draws.
    EXPECT_EQ(countCalls(run.trace, "SetTimer"), 1);
    EXPECT_EQ(countCalls(run.trace, "KillTimer"), 0);
    EXPECT_EQ(countCalls(run.trace, "Polyline"), 0);
    std::string desktop = readWholeFile(desktopShot);
    // Two screenshots that could not be read would both be empty and compare equal, so the
    // desktop's has to hold something first.
    ASSERT_FALSE(desktop.empty());
    // Compared inside EXPECT_TRUE so that a failure prints this message and not the bytes of two
    // PNG files.
    EXPECT_TRUE(readWholeFile(saverShot) == desktop) << "the screen at the end differs from the desktop";
}

TEST(CommandLine, RegistersWithThePenExtensionAroundTheMode) {
    for (const char* mode : {"/s", "/c"}) {
        SCOPED_TRACE(mode);
        ProcessRun run = runWith({mode}, {"--pen-extension"});
        auto pen = callsNamed(run.trace, "RegisterPenApp");
        ASSERT_EQ(pen.size(), 2u);
        EXPECT_EQ(pen[0].args, "[1,1]");
        EXPECT_EQ(pen[1].args, "[1,0]");
        // Registered before the appName is loaded, unregistered after the mode and before the hook goes.
        int registered = findCall(run.trace, "RegisterPenApp");
        // The search starts one past the registration, or it would find the same call again.
        int unregistered = findCall(run.trace, "RegisterPenApp", registered + 1);
        EXPECT_LT(registered, findCall(run.trace, "LoadString"));
        // The call that marks the end of each mode: the saver's last fetch from its message loop,
        // or the dialog, which returns only once it has been closed.
        const char* lastOfMode = std::string(mode) == "/s" ? "GetMessage" : "DialogBox";
        EXPECT_GT(unregistered, findLastCall(run.trace, lastOfMode));
        EXPECT_LT(unregistered, findCall(run.trace, "UnhookWindowsHook"));
    }
    // Without the extension the look-up is still made but yields 0, and then neither of the two
    // calls may happen.
    ProcessRun run = runWith({"/c"});
    EXPECT_EQ(countCalls(run.trace, "RegisterPenApp"), 0);
    ASSERT_EQ(countCalls(run.trace, "GetProcAddress"), 1);
    EXPECT_EQ(callsNamed(run.trace, "GetProcAddress")[0].result, "0");
}

// The first copy runs in this process, holding its share of the instance
// lock; the second is the real executable, started while the first ticks.
TEST(CommandLine, ASecondCopyInSaverModeShowsNothingAndEndsWithZero) {
    velquin::testing::TemporaryFolder locks;
    velquin::PlatformConfig config;
    config.lockDir = locks.path();
    SaverTask first({640, 480}, config);
    std::optional<ProcessRun> second;
    first.platform().user().afterTimerDispatched = [&] {
        // This runs after each timer message of the first copy, but the second copy is to be
        // started only once.
        if (second) return;
        ProcessOptions options;
        options.commandWords = {"/s"};
        options.inputScript = kKeyAtOneSecond;
        // A headless run counts other copies only when asked to.
        options.platformOptions = {"--pen-extension", "--run-for=5000", "--instance-lock"};
        options.lockDir = locks.path();
        // Returns only when the second copy has ended, so the first holds its share of the lock
        // for that copy's whole life. Only then is the key scheduled that ends the first copy, 10
        // after its present time.
        second = runSaverProcess(options);
        first.display().schedule(first.platform().now() + 10,
                                 {velquin::InputEvent::Kind::KeyDown, 0, 0, velquin::MouseButton::Left, 'A'});
    };
    int status = first.run([](HINSTANCE instance, HINSTANCE previous, LPSTR commandLine) -> WORD {
        return SaverMain(instance, previous, commandLine, SW_SHOWNORMAL);
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->exitStatus, 0) << second->output;
    // The whole output is compared, so the notice has to be the only thing printed.
    EXPECT_EQ(second->output, "zarn4olv: another copy of the program runs, so this one ended at once\n");
    EXPECT_EQ(countCalls(second->trace, "RegisterClass"), 0);
    EXPECT_EQ(countCalls(second->trace, "CreateWindowEx"), 0);
    EXPECT_EQ(countCalls(second->trace, "GetMessage"), 0);
    // The second copy goes through the common start-up and clean-up all the same: it registers
    // with the pen extension and unregisters, and sets and removes its hook. The single freed
    // instance is the hook's, as saver mode makes no other.
    EXPECT_EQ(countCalls(second->trace, "RegisterPenApp"), 2);
    EXPECT_EQ(countCalls(second->trace, "SetWindowsHook"), 1);
    EXPECT_EQ(countCalls(second->trace, "UnhookWindowsHook"), 1);
    EXPECT_EQ(countCalls(second->trace, "FreeProcInstance"), 1);
}

TEST(ProgramModule, DeclaresTheSaversIdentity) {
    const MODULEDEFINITION& module = ProgramModule();
    EXPECT_STREQ(module.moduleName, "VELQUIN-SCRNSAVE");
    EXPECT_STREQ(module.description, "SCRNSAVE :Velquin Zarn 4 Olvet");
    EXPECT_EQ(module.expectedVersion, 0x030A);
    EXPECT_EQ(module.heapSize, 4000);
    EXPECT_EQ(module.stackSize, 5000);
    std::vector<std::string> exports;
    for (short i = 0; i < module.exportCount; ++i) exports.push_back(module.exports[i].name);
    // Compared as a whole list, so the order of the exports counts as well as their names.
    EXPECT_EQ(exports, (std::vector<std::string>{"SCREENSAVERPROC", "SCREENSAVERCONFIGUREDIALOG", "DLGCHANGEPASSWORD",
                                                 "DLGGETPASSWORD", "DLGINVALIDPASSWORD",
                                                 "HELPMESSAGEFILTERHOOKFUNCTION", "ABOUTDLGPROC"}));
    ASSERT_EQ(module.iconCount, 1);
    EXPECT_EQ(module.icons[0].id, 100);
    std::vector<UINT> dialogs;
    for (short i = 0; i < module.dialogCount; ++i) dialogs.push_back(module.dialogs[i].id);
    // 2003 is the configuration dialog's template, the one the configure runs above find in their
    // DialogBox call.
    EXPECT_EQ(dialogs, (std::vector<UINT>{150, 2000, 2001, 2002, 2003}));
}

}  // namespace
}  // namespace saver::testing
