/*
 * Feeds word lists to parseOptions and compares the error text and the filled Options fields with
 * expected values, mostly through tables of cases walked by a loop. One group of tests calls the
 * parser with its default rules, where the first word that is no option starts the saver's command
 * line; another passes CommandLineRules explicitly, because the Daemon rules go on reading options
 * after that word. The settings folder test carries a parsed result on into resolveSettingsDir
 * together with a made-up environment. No state is shared between tests, so they can run in any
 * order.
 */
#include "runner/Options.h"

#include <gtest/gtest.h>

#include <map>

namespace velquin::runner {
namespace {

// Takes the vector by value so that a test can write the words as a braced list. The rules
// argument is left at its default; tests that depend on the rules call parseOptions directly.
OptionsResult parse(std::vector<std::string> words) { return parseOptions(words); }

TEST(Options, TheWordsAfterTheOptionsAreTheCommandLineExactly) {
    struct Case {
        std::vector<std::string> words;
        std::string commandLine;
    };
    // Options are consumed until the first word that is not one, and the rest is joined with
    // single spaces. So "--headless", "/c:1234" leaves "/c:1234", while "/s", "--headless" keeps
    // both words. A leading "--" is dropped and ends the options. Nothing is trimmed: "/s " keeps
    // its trailing space, and the empty word between "a" and "b" shows up as two spaces.
    const Case cases[] = {
        {{}, ""},
        {{"/s"}, "/s"},
        {{"--headless", "/c:1234"}, "/c:1234"},
        {{"-s", "-c"}, "-s -c"},
        {{"--", "/s "}, "/s "},
        {{"--", "--headless"}, "--headless"},
        {{"--headless", "--"}, ""},
        {{"/s", "--headless"}, "/s --headless"},
        {{"a", "", "b"}, "a  b"},
    };
    for (const auto& c : cases) {
        auto result = parse(c.words);
        // ASSERT ends the whole test at the first refused case, since its options would mean
        // nothing; the EXPECT below lets the remaining cases run.
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(result.options.commandLine, c.commandLine) << "words: " << ::testing::PrintToString(c.words);
    }
    // The table compares only the command line, so this makes sure the word was not also taken as
    // the flag.
    EXPECT_FALSE(parse({"--", "--headless"}).options.headless) << "after -- nothing is an option";
}

TEST(Options, EachOptionLandsInItsField) {
    // Every option that takes a value gets a different one here, so a value stored in the wrong
    // field shows up.
    auto result = parse({"--headless", "--screen=800x600", "--desktop=picture.png", "--display=1",
                         "--settings-dir=/tmp/s", "--clock=3900000000", "--run-for=20000", "--input=in.txt",
                         "--screenshot=shot.png", "--frames=out", "--every=10", "--trace=t.jsonl", "--fault=SetTimer",
                         "--fault=GetDC:3", "--pen-extension", "/s"});
    ASSERT_TRUE(result.ok()) << result.error;
    const Options& o = result.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.screen, (Size{800, 600}));
    EXPECT_EQ(o.desktop, DesktopSource::File);
    EXPECT_EQ(o.desktopFile, "picture.png");
    EXPECT_EQ(o.monitor, 1);
    EXPECT_EQ(o.settingsDir, "/tmp/s");
    // 3900000000 is above 2147483647, so a field narrowed to a signed 32-bit integer would fail
    // here.
    EXPECT_EQ(o.clockSeconds, 3900000000);
    EXPECT_EQ(o.runForMs, 20000u);
    EXPECT_EQ(o.inputFile, "in.txt");
    EXPECT_EQ(o.screenshotFile, "shot.png");
    EXPECT_EQ(o.framesDir, "out");
    EXPECT_EQ(o.framesEvery, 10);
    EXPECT_EQ(o.traceFile, "t.jsonl");
    // Must stay an ASSERT: the lines below index the vector, which would be undefined behaviour if
    // an entry were missing. Repeated --fault options add up in the order given.
    ASSERT_EQ(o.faults.size(), 2u);
    EXPECT_EQ(o.faults[0].operation, "SetTimer");
    // 0 marks a fault given without a call number. It cannot be confused with a given number,
    // because "GetDC:0" is refused.
    EXPECT_EQ(o.faults[0].nthCall, 0);
    EXPECT_EQ(o.faults[1].operation, "GetDC");
    EXPECT_EQ(o.faults[1].nthCall, 3);
    EXPECT_TRUE(o.penExtension);
    EXPECT_EQ(o.commandLine, "/s");

    EXPECT_EQ(parse({"--desktop=builtin"}).options.desktop, DesktopSource::Builtin);
    EXPECT_EQ(parse({"--desktop=capture"}).options.desktop, DesktopSource::Capture);
    EXPECT_EQ(parse({}).options.desktop, DesktopSource::Default);
    EXPECT_TRUE(parse({"--help"}).options.help);
    EXPECT_TRUE(parse({"--version"}).options.version);
    EXPECT_EQ(parse({"--screen=1x1"}).options.screen, (Size{1, 1}));
    // The largest size allowed, and the separator may also be a capital X.
    EXPECT_EQ(parse({"--screen=7680X4320"}).options.screen, (Size{7680, 4320}));
    // The input gives size and then position, the Rect gives its edges: 320x200+640+10 becomes
    // left 640, top 10, right 640+320=960, bottom 10+200=210.
    EXPECT_EQ(parse({"--monitors=640x480+0+0,320x200+640+10"}).options.monitors,
              (std::vector<Rect>{{0, 0, 640, 480}, {640, 10, 960, 210}}));
    EXPECT_EQ(parse({"--wayland"}).options.windowSystem, WindowSystem::Wayland);
    EXPECT_EQ(parse({"--x11"}).options.windowSystem, WindowSystem::X11);
    EXPECT_EQ(parse({}).options.windowSystem, WindowSystem::Either);
}

TEST(Options, MistakesAreOneLineThatNamesTheOption) {
    struct Case {
        std::vector<std::string> words;
        std::string error;
    };
    // The messages are compared whole, so a change of wording in the parser has to be made here
    // too. Names are case-sensitive, and "--screen=" gets the same kind of message as an option
    // with no value at all. The "--every=0" row adds --frames so that only the bad value can be
    // reported; "--every=2" alone shows the missing partner instead.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--Headless"}, "unknown option '--Headless'"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--trace"}, "--trace needs a value: --trace=FILE.jsonl"},
        {{"--screen="}, "--screen needs a value: --screen=WIDTHxHEIGHT"},
        {{"--screen=0x480"}, "bad value '0x480' for --screen (WIDTHxHEIGHT from 1x1 to 7680x4320, or native)"},
        {{"--screen=7681x10"}, "bad value '7681x10' for --screen (WIDTHxHEIGHT from 1x1 to 7680x4320, or native)"},
        {{"--screen=640x4321"}, "bad value '640x4321' for --screen (WIDTHxHEIGHT from 1x1 to 7680x4320, or native)"},
        {{"--screen=640"}, "bad value '640' for --screen (WIDTHxHEIGHT from 1x1 to 7680x4320, or native)"},
        {{"--screen=640x480x2"}, "bad value '640x480x2' for --screen (WIDTHxHEIGHT from 1x1 to 7680x4320, or native)"},
        {{"--screen=+640x480"}, "bad value '+640x480' for --screen (WIDTHxHEIGHT from 1x1 to 7680x4320, or native)"},
        {{"--run-for=-5"}, "bad value '-5' for --run-for (whole milliseconds)"},
        {{"--run-for=1.5"}, "bad value '1.5' for --run-for (whole milliseconds)"},
        {{"--clock=soon"}, "bad value 'soon' for --clock (whole seconds since 31 December 1899)"},
        {{"--every=0", "--frames=f"}, "bad value '0' for --every (a whole number from 1)"},
        {{"--display=x"}, "bad value 'x' for --display (a monitor number from 0)"},
        {{"--monitors=640x480+0"},
         "bad value '640x480+0' for --monitors (monitors as WIDTHxHEIGHT+X+Y, separated by commas)"},
        {{"--monitors=640x480+0+0,"},
         "bad value '640x480+0+0,' for --monitors (monitors as WIDTHxHEIGHT+X+Y, separated by commas)"},
        {{"--monitors=640x480+-1+0"},
         "bad value '640x480+-1+0' for --monitors (monitors as WIDTHxHEIGHT+X+Y, separated by commas)"},
        {{"--fault=Beep"}, "unknown operation 'Beep' for --fault"},
        {{"--fault=GetDC:0"}, "bad call number '0' for --fault (a whole number from 1)"},
        {{"--every=2"}, "--every needs --frames=DIR"},
        {{"--wayland", "--headless"}, "--headless shows no window on X11 or Wayland"},
        {{"--x11=yes"}, "--x11 takes no value"},
    };
    for (const auto& c : cases) {
        auto result = parse(c.words);
        EXPECT_EQ(result.error, c.error) << "words: " << ::testing::PrintToString(c.words);
    }
}

TEST(Options, OptionsAfterTheCommandLineAreNotLookedAt) {
    // As the first word, --frobnicate is an error; behind "/s" it is plain text of the command
    // line.
    auto result = parse({"/s", "--frobnicate"});
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.options.commandLine, "/s --frobnicate");
}

TEST(Options, TheSettingsFolderComesFromTheOptionThenTheEnvironment) {
    struct Case {
        std::vector<std::string> words;
        std::map<std::string, std::string> environment;
        std::filesystem::path expected;
    };
    // The option wins, then VELQUIN_SETTINGS_DIR, then XDG_CONFIG_HOME, then HOME. The first two
    // are used as they stand, while "/xdg" gains "velquin" and "/home/u" gains ".config/velquin".
    // A variable set to an empty string counts as not set, so the search moves on to the next one.
    const Case cases[] = {
        {{"--settings-dir=/opt/s"}, {{"VELQUIN_SETTINGS_DIR", "/env"}, {"HOME", "/home/u"}}, "/opt/s"},
        {{}, {{"VELQUIN_SETTINGS_DIR", "/env"}, {"XDG_CONFIG_HOME", "/xdg"}}, "/env"},
        {{}, {{"VELQUIN_SETTINGS_DIR", ""}, {"XDG_CONFIG_HOME", "/xdg"}}, "/xdg/velquin"},
        {{}, {{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.config/velquin"},
        {{}, {{"HOME", "/home/u"}}, "/home/u/.config/velquin"},
    };
    for (const auto& c : cases) {
        // Replaces the process environment, so the outcome does not depend on the machine running
        // the test. An absent name gives nullopt and an empty variable gives "", which keeps the
        // two cases apart for resolveSettingsDir.
        auto environment = [&](const char* name) -> std::optional<std::string> {
            auto found = c.environment.find(name);
            if (found == c.environment.end()) return std::nullopt;
            return found->second;
        };
        auto result = parse(c.words);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(resolveSettingsDir(result.options, environment), c.expected);
    }
}

TEST(Options, TheDaemonsAndTheUsualShortSpellingsMeanTheOptions) {
    struct Case {
        std::vector<std::string> words;
        // A pointer to member lets each row name the flag it expects to be set.
        bool Options::*field;
    };
    const Case cases[] = {
        {{"-h"}, &Options::help},           {{"-help"}, &Options::help},  {{"--help"}, &Options::help},
        {{"-V"}, &Options::version},        {{"-v"}, &Options::version},  {{"-version"}, &Options::version},
        {{"--version"}, &Options::version}, {{"-fps"}, &Options::fps},    {{"--fps"}, &Options::fps},
        {{"-root"}, &Options::root},        {{"--root"}, &Options::root},
    };
    for (const Case& c : cases) {
        for (auto rules : {CommandLineRules::Platform, CommandLineRules::Daemon}) {
            auto result = parseOptions(c.words, rules);
            ASSERT_TRUE(result.ok()) << result.error;
            EXPECT_TRUE(result.options.*c.field) << ::testing::PrintToString(c.words);
            // Shows that the word was consumed as an option. Under the default rules an unknown
            // single-dash word such as "-s" would have ended up here.
            EXPECT_EQ(result.options.commandLine, "") << ::testing::PrintToString(c.words);
        }
    }
}

TEST(Options, ByTheDaemonsRulesEveryWordIsAnOptionOrTheSaversCommandLine) {
    struct Case {
        std::vector<std::string> words;
        std::string error;  // empty: taken
        std::string commandLine;
    };
    // Starts with the closing quote, so that "'/c" + refused reads "'/c' is refused: ...".
    const std::string refused = "' is refused: in a screen saver's window the program only saves the screen (/s)";
    // Options are still read after "/s", and -window-id, --intro and --interval can take the next
    // word as their value. The saving word keeps its spelling, as in "/S", "-s" or "s". Other
    // words with a dash are reported as unknown options and those without one as refused. After
    // "--" even --fps is unknown.
    const Case cases[] = {
        {{"--root"}, "", ""},
        {{"/s", "-root", "-fps"}, "", "/s"},
        {{"-root", "/S"}, "", "/S"},
        {{"-window-id", "0x10", "-s", "--fps"}, "", "-s"},
        {{"--root", "--", "s"}, "", "s"},
        {{"--root", "--intro=melt", "/s"}, "", "/s"},
        {{"--root", "--intro", "melt", "--interval", "250", "/s"}, "", "/s"},  // as the settings program writes them
        {{"--root", "/c"}, "'/c" + refused, ""},
        {{"--root", "/c:123"}, "'/c:123" + refused, ""},
        {{"--root", "xyz"}, "'xyz" + refused, ""},
        {{"--root", "/s", "/c"}, "'/c" + refused, ""},
        {{"--root", "-c"}, "unknown option '-c'", ""},
        {{"--root", "-delay", "20000"}, "unknown option '-delay'", ""},
        {{"--root", "--frobnicate"}, "unknown option '--frobnicate'", ""},
        {{"--root", "--", "--fps"}, "unknown option '--fps'", ""},
    };
    for (const Case& c : cases) {
        auto result = parseOptions(c.words, CommandLineRules::Daemon);
        EXPECT_EQ(result.error, c.error) << ::testing::PrintToString(c.words);
        if (c.error.empty()) {
            EXPECT_EQ(result.options.commandLine, c.commandLine) << ::testing::PrintToString(c.words);
        }
    }
}

TEST(Options, TheSaversSettingsBecomeTheRunsValuesOfTheirKeys) {
    struct Case {
        std::string word;
        std::string section;  // empty: refused with `value` as the message
        std::string key;
        std::string value;
    };
    const std::string own = "Screen Saver.Velquin Zar4 Olv";
    const std::string intro = "Screen Saver.Velquin";
    // The number for an intro is its place in the list of names in the error message, counted from
    // 0: ring is 0, slide-left 6, melt 12. The last three names are negative instead, from -1 to
    // -3. Only names are accepted, so "12" is refused although melt is stored as 12. The other
    // rows test both sides of the limits.
    const Case cases[] = {
        {"--interval=0", own, "Speed", "0"},
        {"--interval=65535", own, "Speed", "65535"},
        {"--lines=1", own, "usedLines", "1"},
        {"--lines=32", own, "usedLines", "32"},
        {"--velocity-x=25", own, "xVelocity", "25"},
        {"--velocity-y=1", own, "yVelocity", "1"},
        {"--intro=ring", intro, "introType", "0"},
        {"--intro=slide-left", intro, "introType", "6"},
        {"--intro=melt", intro, "introType", "12"},
        {"--intro=random", intro, "introType", "-1"},
        {"--intro=black", intro, "introType", "-2"},
        {"--intro=none", intro, "introType", "-3"},
        {"--interval=65536", "", "", "bad value '65536' for --interval (a whole number from 0 to 65535)"},
        {"--interval=-1", "", "", "bad value '-1' for --interval (a whole number from 0 to 65535)"},
        {"--lines=33", "", "", "bad value '33' for --lines (a whole number from 1 to 32)"},
        {"--lines=0", "", "", "bad value '0' for --lines (a whole number from 1 to 32)"},
        {"--velocity-x=26", "", "", "bad value '26' for --velocity-x (a whole number from 1 to 25)"},
        {"--velocity-y=fast", "", "", "bad value 'fast' for --velocity-y (a whole number from 1 to 25)"},
        {"--lines", "", "", "--lines needs a value: --lines=N"},
        {"--intro=", "", "", "--intro needs a value: --intro=NAME"},
        {"--intro=12", "", "",
         "bad value '12' for --intro (ring, rings, squares, slide-down, slide-up, slide-right, slide-left, blocks, "
         "blocks-and, blocks-xor, blocks-brush, zoom-out, melt, random, black, none)"},
        {"--intro=Melt", "", "", ""},
    };
    for (const Case& c : cases) {
        auto result = parseOptions({c.word});
        if (c.section.empty()) {
            EXPECT_FALSE(result.ok()) << c.word;
            // The "--intro=Melt" row leaves the message empty, so only the refusal itself is
            // checked there.
            if (!c.value.empty()) {
                EXPECT_EQ(result.error, c.value);
            }
            continue;
        }
        ASSERT_TRUE(result.ok()) << result.error;
        // Guards the front() below, which is undefined on an empty vector, and shows that one
        // option yields exactly one override.
        ASSERT_EQ(result.options.settings.size(), 1u) << c.word;
        const kernel::ProfileOverride& given = result.options.settings.front();
        EXPECT_EQ(given.fileName, "control.ini");
        EXPECT_EQ(given.section, c.section) << c.word;
        EXPECT_EQ(given.key, c.key) << c.word;
        EXPECT_EQ(given.value, c.value) << c.word;
    }
}

}  // namespace
}  // namespace velquin::runner
