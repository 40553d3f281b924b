/*
 * Checks how the command line and the variable XSCREENSAVER_WINDOW together decide which foreign
 * window the program draws into. Most tests are tables: a row's words go through parseOptions()
 * and then chooseHackWindow(), or through readCommandLine(), which takes both inputs at once. The
 * environment is passed in as a lookup function built from the row, so the variables of the
 * machine running the tests play no part. Errors are compared as whole texts where the wording
 * matters to the user.
 */
#include "runner/HackWindow.h"

#include <gtest/gtest.h>

namespace velquin::runner {
namespace {

TEST(HackWindow, TheWindowComesFromTheOptionsThenFromTheDaemonsVariable) {
    struct Case {
        std::vector<std::string> words;
        const char* daemonWindow;  // XSCREENSAVER_WINDOW; null: unset
        std::optional<ForeignWindow> window;
    };
    // The rows fix the precedence: an id given as an option beats the variable (42 over 0x99), and
    // an id in the variable beats --root. Only --root with no id anywhere gives the root window,
    // with id 0. Decimal and hex mean the same window: 0x600008 is 6291464.
    const Case cases[] = {
        {{}, nullptr, std::nullopt},
        {{}, "", std::nullopt},
        {{"/s"}, nullptr, std::nullopt},
        {{"--window-id=0x2a"}, nullptr, ForeignWindow{false, 42}},
        {{"--window-id=0X2A"}, nullptr, ForeignWindow{false, 42}},
        {{"--window-id=42"}, "0x99", ForeignWindow{false, 42}},
        // The daemon's settings program previews a hack with both, the window second.
        {{"--root", "--window-id", "0x400EE6"}, "0x400EE6", ForeignWindow{false, 0x400EE6}},
        {{"-window-id", "17"}, nullptr, ForeignWindow{false, 17}},
        {{"--root"}, nullptr, ForeignWindow{true, 0}},
        {{"-root"}, "", ForeignWindow{true, 0}},
        {{"--root"}, "0x600008", ForeignWindow{false, 0x600008}},
        {{}, "0x600008", ForeignWindow{false, 0x600008}},
        {{}, "6291464", ForeignWindow{false, 6291464}},
    };
    for (const Case& c : cases) {
        std::string what = ::testing::PrintToString(c.words) +
                           " XSCREENSAVER_WINDOW=" + (c.daemonWindow ? c.daemonWindow : "(unset)");
        OptionsResult parsed = parseOptions(c.words);
        ASSERT_TRUE(parsed.ok()) << what << ": " << parsed.error;
        // Holds c by reference, so it must not be used beyond this pass of the loop. Names other
        // than the expected one are answered as unset, so a lookup under a wrong name fails the
        // rows that rely on the variable.
        EnvironmentLookup environment = [&](const char* name) -> std::optional<std::string> {
            if (std::string(name) != "XSCREENSAVER_WINDOW" || !c.daemonWindow) return std::nullopt;
            return c.daemonWindow;
        };
        HackWindowChoice choice = chooseHackWindow(parsed.options, environment);
        ASSERT_TRUE(choice.ok()) << what << ": " << choice.error;
        // Has to stop the test on a mismatch, because the lines below dereference the choice.
        ASSERT_EQ(choice.window.has_value(), c.window.has_value()) << what;
        if (!c.window) continue;
        EXPECT_EQ(choice.window->root, c.window->root) << what;
        EXPECT_EQ(choice.window->id, c.window->id) << what;
    }
}

// X window ids fit into 29 bits, so 0x20000000, which is 2 to the power of 29, is the first number
// too large.
TEST(HackWindow, AWindowIdIsAWholeNumberOfAnXWindow) {
    struct Case {
        std::vector<std::string> words;
        std::string error;
    } cases[] = {
        {{"--window-id=0"}, "bad value '0' for --window-id (a window id, decimal or 0x hex)"},
        {{"--window-id=0x"}, "bad value '0x' for --window-id (a window id, decimal or 0x hex)"},
        {{"--window-id=0x20000000"}, "bad value '0x20000000' for --window-id (a window id, decimal or 0x hex)"},
        {{"--window-id=-5"}, "bad value '-5' for --window-id (a window id, decimal or 0x hex)"},
        {{"--window-id=12ab"}, "bad value '12ab' for --window-id (a window id, decimal or 0x hex)"},
        {{"--window-id"}, "--window-id needs a value: --window-id=ID"},
        {{"--root=1"}, "--root takes no value"},
    };
    for (const auto& c : cases) EXPECT_EQ(parseOptions(c.words).error, c.error) << ::testing::PrintToString(c.words);

    Options none;
    // The options name no window, so the choice falls to the variable, and its bad value is
    // reported under the variable's name.
    HackWindowChoice bad = chooseHackWindow(none, [](const char*) { return std::optional<std::string>("window"); });
    EXPECT_EQ(bad.error, "XSCREENSAVER_WINDOW holds 'window', which is not a window id");
}

TEST(HackWindow, NativeIsTheScreenOfTheWindowsOwnSize) {
    OptionsResult parsed = parseOptions({"--screen=native", "/s"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_TRUE(parsed.options.nativeScreen);
    // No size is known while the options are parsed, so native sets its own flag and leaves screen
    // without a value.
    EXPECT_FALSE(parsed.options.screen);
    EXPECT_FALSE(parseOptions({"--screen=640x480"}).options.nativeScreen);
}

TEST(HackWindow, TheDaemonsRulesHoldWhereverTheWordsPutTheProgramIntoADaemonsWindow) {
    struct Case {
        std::vector<std::string> words;
        const char* daemonWindow;
        bool refused;
        std::string commandLine;
    };
    // The position of --root decides: before /c it means a daemon's window and is refused, after
    // /c it is merely part of the program's command line. After /s it is still read as an option
    // and does not appear in that command line. The word -fps is accepted and dropped.
    const Case cases[] = {
        {{"/c"}, nullptr, false, "/c"},  // the platform's command line, outside a daemon's window
        {{"/c", "--root"}, nullptr, false, "/c --root"},
        {{"/s", "--root"}, nullptr, false, "/s"},  // an option after /s still puts it into the window
        {{"--root", "/c"}, nullptr, true, ""},
        {{"/c"}, "0x600008", true, ""},
        {{"-fps"}, "0x600008", false, ""},
        {{"-fps", "/s"}, nullptr, false, "/s"},
    };
    for (const Case& c : cases) {
        std::string what = ::testing::PrintToString(c.words);
        EnvironmentLookup environment = [&](const char* name) -> std::optional<std::string> {
            if (std::string(name) != "XSCREENSAVER_WINDOW" || !c.daemonWindow) return std::nullopt;
            return c.daemonWindow;
        };
        OptionsResult read = readCommandLine(c.words, environment);
        EXPECT_EQ(!read.ok(), c.refused) << what << ": " << read.error;
        // A refused row has no command line to compare.
        if (read.ok()) {
            EXPECT_EQ(read.options.commandLine, c.commandLine) << what;
        }
    }
}

}  // namespace
}  // namespace velquin::runner
