/*
 * Turns the words of a command line into an Options value or one error message, and writes the
 * help text. parseOptions walks the words from left to right: daemonSpelling first rewrites a
 * daemon's spellings to "--name=value", then applyOption looks the name up in kRules or, failing
 * that, among the program's own settings, and the rule's apply function stores the value. The
 * first error ends the walk; checkCombinations judges the options together once the last word is
 * read. The parsing state travels in the Options being filled, while kRules stays constant.
 * resolveSettingsDir works later, on finished Options and an environment lookup handed to it.
 */
#include "Options.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "gdi/Surface.h"
#include "base/CodePage1252.h"
#include "base/MessageText.h"
#include "runner/HackWindow.h"
#include "runner/SettingOptions.h"

namespace velquin::runner {

namespace {

// A whole decimal number in [minimum, maximum], nothing else around it.
template <typename Number>
std::optional<Number> parseWhole(std::string_view text, Number minimum, Number maximum) {
    Number value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars skips no blanks and stops at the first character that is no digit, so comparing
    // end with the text's end refuses "12x" as well as "12 ". A number too large for the type
    // comes back as an error in ec and is not wrapped round.
    if (text.empty() || text.front() == '+' || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // For a signed Number a minus sign gets this far: "-1" is read as -1 and refused here when the
    // minimum is 0. An unsigned Number has already failed above, since from_chars takes no minus
    // sign for it.
    if (value < minimum || value > maximum) return std::nullopt;
    return value;
}

// Splits at the first x of either case, so "640X480" gives 640 by 480. A second x lands in the
// height's text, where parseWhole refuses it. Both sides must be at least 1 and fit the largest
// surface.
std::optional<Size> parseScreenSize(std::string_view text) {
    auto cross = text.find_first_of("xX");
    if (cross == std::string_view::npos) return std::nullopt;
    auto width = parseWhole(text.substr(0, cross), 1, gdi::Surface::kMaxWidth);
    auto height = parseWhole(text.substr(cross + 1), 1, gdi::Surface::kMaxHeight);
    if (!width || !height) return std::nullopt;
    return Size{*width, *height};
}

// "WxH+X+Y", as X11's geometry strings give a monitor.
std::optional<Rect> parseMonitor(std::string_view text) {
    // The first plus ends the size and the second parts the offsets: "800x600+1024+0" gives the
    // size 800x600 and the rest "1024+0", hence the rectangle from (1024, 0) to (1824, 600).
    auto plus = text.find('+');
    if (plus == std::string_view::npos) return std::nullopt;
    auto size = parseScreenSize(text.substr(0, plus));
    auto rest = text.substr(plus + 1);
    auto second = rest.find('+');
    if (!size || second == std::string_view::npos) return std::nullopt;
    // Offsets are held only to the largest surface. Whether the monitor lies on the run's screen
    // cannot be judged yet, because --screen may follow; Launcher::checkOptionsForBackEnd does
    // that with the finished options.
    auto x = parseWhole(rest.substr(0, second), 0, gdi::Surface::kMaxWidth - 1);
    auto y = parseWhole(rest.substr(second + 1), 0, gdi::Surface::kMaxHeight - 1);
    if (!x || !y) return std::nullopt;
    return Rect{*x, *y, *x + size->width, *y + size->height};
}

// Applies an option's value; false when the value is not one the option
// takes. An option that knows better says why in problem.
using Apply = bool (*)(Options&, std::string_view value, std::string& problem);

// One row of kRules. An empty valueHint also tells applyOption to refuse a value, so a row that
// takes one needs a hint. The expectation appears just in the "bad value" message; rows whose
// apply accepts every value leave it empty, and "fault" has its reason written to problem by
// Faults::parse.
struct OptionRule {
    std::string_view name;
    std::string_view valueHint;    // empty: a switch without a value
    std::string_view expectation;  // what a good value looks like
    Apply apply;
};

// The field is a template argument, so every instance is a plain function without captured state
// and fits the Apply pointer of a row in kRules. setPath, setNumber and setWindowSystem are built
// the same way.
template <bool Options::*Field>
bool setFlag(Options& options, std::string_view, std::string&) {
    options.*Field = true;
    return true;
}

// Accepts any text: whether the file or folder exists shows when it is used. Given twice, the
// later path replaces the earlier one.
template <std::optional<std::filesystem::path> Options::*Field>
bool setPath(Options& options, std::string_view value, std::string&) {
    options.*Field = std::filesystem::path(std::string(value));
    return true;
}

// Minimum and Maximum are both allowed values. A refused value leaves the field empty even if an
// earlier option had filled it, which does no harm because the error ends the parsing.
template <typename Number, std::optional<Number> Options::*Field, Number Minimum, Number Maximum>
bool setNumber(Options& options, std::string_view value, std::string&) {
    options.*Field = parseWhole(value, Minimum, Maximum);
    return (options.*Field).has_value();
}

// Sets both fields each time, so they never contradict each other: "--screen=native" after
// "--screen=800x600" drops the size, and the other way round the flag goes back to false. The word
// native must be in lower case.
bool setScreen(Options& options, std::string_view value, std::string&) {
    options.nativeScreen = value == "native";
    options.screen = options.nativeScreen ? std::nullopt : parseScreenSize(value);
    return options.nativeScreen || options.screen.has_value();
}

bool setMonitors(Options& options, std::string_view value, std::string&) {
    // A repeated --monitors replaces the earlier list instead of adding to it.
    options.monitors.clear();
    // The condition is <= so that a comma at the end is noticed: start then equals the size, the
    // last piece is empty and parseMonitor refuses it. Without such a comma the last piece sets
    // start to size + 1, which ends the loop. An empty value would fail in the same way.
    for (size_t start = 0; start <= value.size();) {
        size_t comma = std::min(value.find(',', start), value.size());
        auto monitor = parseMonitor(value.substr(start, comma - start));
        if (!monitor) return false;
        options.monitors.push_back(*monitor);
        start = comma + 1;
    }
    return true;
}

bool setWindowId(Options& options, std::string_view value, std::string&) {
    options.windowId = parseWindowId(value);
    return options.windowId.has_value();
}

// Every word other than the two known ones is a file name, so "Capture" with a capital C names a
// file, and a missing file is reported when Launcher::paintDesktop reads it. A desktopFile left
// from an earlier --desktop does not matter, as it is read just while desktop is File.
bool setDesktop(Options& options, std::string_view value, std::string&) {
    if (value == "builtin") {
        options.desktop = DesktopSource::Builtin;
    } else if (value == "capture") {
        options.desktop = DesktopSource::Capture;
    } else {
        options.desktop = DesktopSource::File;
        options.desktopFile = std::filesystem::path(std::string(value));
    }
    return true;
}

// --wayland and --x11 write the same field, so when both are given the later one wins without an
// error.
template <WindowSystem System>
bool setWindowSystem(Options& options, std::string_view, std::string&) {
    options.windowSystem = System;
    return true;
}

// Adds to the list where most setters replace, so each --fault on the command line counts.
// Faults::parse gets problem to explain a refusal.
bool addFault(Options& options, std::string_view value, std::string& problem) {
    auto fault = Faults::parse(value, problem);
    if (fault) options.faults.push_back(*fault);
    return fault.has_value();
}

// Names stand without their dashes. applyOption searches this table before the program's settings,
// so a rule hides a setting of the same name. The help text is not made from these rows: a new
// option needs its line in usageText too. --when-idle has no row because launch looks for it
// before parseOptions sees the words.
const std::array kRules = {
    OptionRule{"headless", "", "", setFlag<&Options::headless>},
    OptionRule{"screen", "WIDTHxHEIGHT", "WIDTHxHEIGHT from 1x1 to 7680x4320, or native", setScreen},
    OptionRule{"desktop", "builtin|capture|FILE.png", "", setDesktop},
    OptionRule{"display", "N", "a monitor number from 0", setNumber<int, &Options::monitor, 0, 63>},
    OptionRule{"monitors", "WxH+X+Y,...", "monitors as WIDTHxHEIGHT+X+Y, separated by commas", setMonitors},
    OptionRule{"wayland", "", "", setWindowSystem<WindowSystem::Wayland>},
    OptionRule{"x11", "", "", setWindowSystem<WindowSystem::X11>},
    OptionRule{"settings-dir", "DIR", "", setPath<&Options::settingsDir>},
    OptionRule{"clock", "SECONDS", "whole seconds since 31 December 1899",
               setNumber<int64_t, &Options::clockSeconds, 0, INT64_MAX>},
    OptionRule{"run-for", "MS", "whole milliseconds", setNumber<uint64_t, &Options::runForMs, 0, UINT64_MAX>},
    OptionRule{"input", "FILE", "", setPath<&Options::inputFile>},
    OptionRule{"screenshot", "FILE.png", "", setPath<&Options::screenshotFile>},
    OptionRule{"frames", "DIR", "", setPath<&Options::framesDir>},
    OptionRule{"every", "N", "a whole number from 1", setNumber<int, &Options::framesEvery, 1, INT32_MAX>},
    OptionRule{"trace", "FILE.jsonl", "", setPath<&Options::traceFile>},
    OptionRule{"fault", "NAME[:N]", "", addFault},
    OptionRule{"pen-extension", "", "", setFlag<&Options::penExtension>},
    OptionRule{"instance-lock", "", "", setFlag<&Options::instanceLock>},
    OptionRule{"root", "", "", setFlag<&Options::root>},
    OptionRule{"window-id", "ID", "a window id, decimal or 0x hex", setWindowId},
    OptionRule{"fps", "", "", setFlag<&Options::fps>},
    OptionRule{"help", "", "", setFlag<&Options::help>},
    OptionRule{"check-display", "", "", setFlag<&Options::checkDisplay>},
    OptionRule{"version", "", "", setFlag<&Options::version>},
};

// Compares the whole name, case included, so abbreviations are not found. The pointer leads into
// kRules and stays valid for the whole run; null means that the name may still be a setting.
const OptionRule* findRule(std::string_view name) {
    for (const auto& rule : kRules)
        if (rule.name == name) return &rule;
    return nullptr;
}

// A setting of the program for this run: "--name=value".
std::string applySetting(Options& options, const SettingOption& setting, std::string_view body) {
    std::string option = "--" + std::string(setting.name);
    auto equals = body.find('=');
    // "--name" and "--name=" get the same message; an empty value never reaches settingOverride.
    if (equals == std::string_view::npos || equals + 1 == body.size())
        return option + " needs a value: " + option + "=" + std::string(setting.valueHint);
    std::string_view value = body.substr(equals + 1);
    auto given = settingOverride(setting, value);
    if (!given)
        return "bad value " + quoteForMessage(value) + " for " + option + " (" + settingExpectation(setting) + ")";
    options.settings.push_back(*given);
    return {};
}

// One "--name" or "--name=value" word; returns the error, or empty.
std::string applyOption(Options& options, std::string_view word) {
    // The caller guarantees the two dashes. For "--screen=800x600" the body is "screen=800x600",
    // equals is 6 and the name "screen". Without an equals sign, substr up to npos gives the whole
    // body as the name. Only the first sign splits, so "--trace=a=b" has the value "a=b".
    std::string_view body = word.substr(2);
    auto equals = body.find('=');
    std::string_view name = body.substr(0, equals);
    const OptionRule* rule = findRule(name);
    if (!rule) {
        if (const SettingOption* setting = findSettingOption(name)) return applySetting(options, *setting, body);
        return "unknown option " + quoteForMessage("--" + std::string(name));
    }
    std::string option = "--" + std::string(name);
    std::string problem;
    if (rule->valueHint.empty()) {
        // The sign alone is enough to be refused: "--fps=" is an error just like "--fps=1".
        if (equals != std::string_view::npos) return option + " takes no value";
        // The result can be ignored, since the functions behind switches, setFlag and
        // setWindowSystem, always return true.
        rule->apply(options, {}, problem);
        return {};
    }
    if (equals == std::string_view::npos || equals + 1 == body.size())
        return option + " needs a value: " + option + "=" + std::string(rule->valueHint);
    std::string_view value = body.substr(equals + 1);
    if (rule->apply(options, value, problem)) return {};
    // A reason from the option itself is more exact than the row's general expectation, so it goes
    // first.
    if (!problem.empty()) return problem;
    return "bad value " + quoteForMessage(value) + " for " + option + " (" + std::string(rule->expectation) + ")";
}

// Combinations that no single option can judge.
std::string checkCombinations(const Options& options) {
    // Checked after all words, so --every may stand before or after --frames.
    if (options.framesEvery && !options.framesDir) return "--every needs --frames=DIR";
    if (options.windowSystem != WindowSystem::Either && options.headless)
        return "--headless shows no window on X11 or Wayland";
    return {};
}

// A screen-saver daemon's settings program writes "--window-id ID" and the
// hacks' settings ("--interval 250", "--intro melt") as two words, and its
// hacks take their options with one dash ("-root", "-window-id", "-fps",
// "-help"); with -h, -V and -v, the usual short words for help and version,
// these become the usual "--name=value".
// Returns how many words were taken, 0 when the word is not one of them.
size_t daemonSpelling(const std::vector<std::string>& words, size_t at, std::string& word) {
    std::string name = words[at];
    // The prefix test also catches the one-word form: "-window-id=5" becomes "--window-id=5",
    // which is not the bare name below and so takes no further word.
    if (name == "-root" || name == "-fps" || name == "-help" || name == "-version" || name.starts_with("-window-id"))
        name = "-" + name;
    else if (name == "-h")
        name = "--help";
    else if (name == "-V" || name == "-v")
        name = "--version";
    // Only a bare name takes the next word: "--interval", "250" become "--interval=250" and count
    // as 2. The next word is not examined, so even one with dashes becomes the value and is judged
    // as such. At the end of the line nothing is left to take, and applyOption then reports the
    // missing value.
    bool takesNextWord = name == "--window-id" || (name.starts_with("--") && findSettingOption(name.substr(2)));
    if (takesNextWord && at + 1 < words.size()) {
        word = name + "=" + words[at + 1];
        return 2;
    }
    // An unchanged name means that no daemon spelling was found; 0 leaves the word to
    // parseOptions, which may still read it as an ordinary long option.
    if (name == words[at]) return 0;
    word = name;
    return 1;
}

// In a daemon's window the words that are no options may only ask for the
// saver; anything else would open the configuration dialog where nobody
// can use it.
std::string takeDaemonWord(Options& options, const std::string& word) {
    // The savesScreen test keeps "-s" from being called an unknown option. A lone "-" is treated
    // as a word and refused below.
    if (word.starts_with("-") && word.size() > 1 && !savesScreen(word))
        return "unknown option " + quoteForMessage(word);
    if (!savesScreen(word))
        return quoteForMessage(word) + " is refused: in a screen saver's window the program only saves the screen (/s)";
    // Assigned and not appended: "/s" followed by "-s" leaves "-s", which savesScreen accepts,
    // whereas the joined "/s -s" would not match.
    options.commandLine = word;
    return {};
}

}  // namespace

// The whole command line must match, so "/s" with anything after it, or an empty line, does not
// count as saving. The launcher relies on this answer to choose between a saver's display and an
// ordinary window, and adds "/s" itself for an empty line in a daemon's window.
bool savesScreen(std::string_view commandLine) {
    return cp1252::equalWithoutCase(commandLine, "/s") || cp1252::equalWithoutCase(commandLine, "-s") ||
           cp1252::equalWithoutCase(commandLine, "s");
}

// Under CommandLineRules::Platform the first word that is no option ends the options: "--fps /s"
// sets fps and leaves "/s", while "/s --fps" is a command line as a whole. Under the other rules
// options may stand anywhere and takeDaemonWord judges the remaining words. On an error the
// options are half filled, so callers check ok() first.
OptionsResult parseOptions(const std::vector<std::string>& words, CommandLineRules rules) {
    OptionsResult result;
    size_t next = 0;
    bool optionsEnded = false;
    while (next < words.size()) {
        std::string word = words[next];
        // Only the first "--" is a separator. Under the Platform rules a later one belongs to the
        // program's command line; otherwise it reaches takeDaemonWord, which refuses it.
        if (word == "--" && !optionsEnded) {
            ++next;
            optionsEnded = true;
            if (rules == CommandLineRules::Platform) break;
            continue;
        }
        // Runs under both sets of rules, which is why "-h" also works in an ordinary run. It may
        // rewrite word, so the tests below see the long spelling.
        size_t taken = optionsEnded ? 0 : daemonSpelling(words, next, word);
        if (!taken && (optionsEnded || !word.starts_with("--"))) {
            if (rules == CommandLineRules::Platform) break;
            result.error = takeDaemonWord(result.options, word);
            if (!result.ok()) return result;
            ++next;
            continue;
        }
        // Zero here means an ordinary "--name" or "--name=value", which is one word.
        next += taken ? taken : 1;
        result.error = applyOption(result.options, word);
        if (!result.ok()) return result;
    }
    // Joins what the Platform rules left over. Under the other rules next has already reached the
    // end, so the command line set by takeDaemonWord stays as it is.
    for (size_t i = next; i < words.size(); ++i) {
        if (i > next) result.options.commandLine += ' ';
        result.options.commandLine += words[i];
    }
    result.error = checkCombinations(result.options);
    return result;
}

namespace {

// "  --name=HINT" padded to the column of the explanations.
std::string usageLine(std::string option, std::string_view meaning) {
    constexpr size_t kColumn = 25;
    option = "  " + option;
    // "--fps" with its indent is 7 characters and gets 18 blanks. From 25 characters on no blank
    // would be left, so the explanation moves to the next line, at the same column. The
    // hand-written lines of usageText use this column too.
    option += option.size() < kColumn ? std::string(kColumn - option.size(), ' ') : "\n" + std::string(kColumn, ' ');
    return option + std::string(meaning) + "\n";
}

// Built from settingOptions(), so a new setting shows up in the help without a change here.
std::string settingsUsage() {
    std::string text;
    for (const SettingOption& setting : settingOptions()) {
        text += usageLine("--" + std::string(setting.name) + "=" + std::string(setting.valueHint), setting.meaning);
        if (setting.names.empty()) continue;
        // The names, wrapped below the explanation.
        std::string names;
        for (const SettingName& named : setting.names) {
            // The last name is recognised by its address, so the loop must go by reference; with
            // copies the addresses would differ and the last name would get a comma too.
            std::string next = std::string(named.name) + (&named == &setting.names.back() ? "" : ",");
            // The 1 is the blank between names. With 60 characters gathered, a next piece of 7
            // makes 68 and still fits, while one of 8 starts a new line. Testing for empty first
            // keeps an overlong name from producing a blank line before it.
            if (!names.empty() && names.size() + 1 + next.size() > 68) {
                text += usageLine("", names);
                names.clear();
            }
            names += (names.empty() ? "" : " ") + next;
        }
        // The loop adds each name after any wrap, so at least the last one is still waiting here.
        text += usageLine("", names);
    }
    return text;
}

// A web page has no processes to start a saver in, so its build has no
// --when-idle: the page waits for idle time itself.
std::string whenIdleUsage() {
#ifdef __EMSCRIPTEN__
    return {};
#else
    return "  --when-idle[=DELAY]    stays, and runs the saver (/s, with the other options) each time the\n"
           "                         desktop has had no input for DELAY: minutes, or 90s, 5m (default:\n"
           "                         ScreenSaveTimeOut in win.ini, else 5 min; ScreenSaveActive=0: never)\n";
#endif
}

}  // namespace

// Apart from the settings and --when-idle this text is written by hand. It repeats values kept
// elsewhere, such as the 640x480 screen and the 60 s limit in Launcher.cpp, which have to be
// changed together with it.
std::string usageText(std::string_view programName) {
    std::string name(programName);
    return "usage: " + name +
           " [platform options] [--] [command line ...]\n"
           "\n"
           "The words after the options, joined by single blanks, are the program's command line:\n"
           "/s saves the screen, anything else configures it.\n"
           "\n"
           "Platform options:\n"
           "  --headless             no window and no display needed; virtual time runs as fast as the\n"
           "                         machine can, for 60 s unless --run-for says otherwise (exit status 124)\n"
           "  --screen=WxH|native    the program's screen (default 640x480 headless; in a daemon's window\n"
           "                         the window divided by the whole factor that leaves 480 to 720 rows;\n"
           "                         in a window of its own the display's size divided by the monitor's\n"
           "                         dots per inch / 96, rounded; native: one to one)\n"
           "  --desktop=builtin|capture|FILE.png\n"
           "                         what the screen shows before the program starts\n"
           "  --display=N            the monitor to use (window only)\n"
           "  --monitors=WxH+X+Y,... headless: the machine's monitors on the screen (default: one, the\n"
           "                         whole screen); a dialog shows on one of them\n"
           "  --wayland, --x11       the window on Wayland or on X11 where the session has both\n"
           "                         (default: Wayland)\n"
           "  --settings-dir=DIR     the folder of settings files such as control.ini\n"
           "  --clock=SECONDS        pins the calendar clock (seconds since 31 December 1899)\n"
           "  --run-for=MS           headless: stop after MS of virtual time (default 60000), exit status 124\n"
           "  --input=FILE           headless: scripted input, one event a line\n"
           "  --screenshot=FILE.png  the screen when the run ends\n"
           "  --frames=DIR           the screen after every Nth timer tick, as DIR/000001.png, ...\n"
           "  --every=N              with --frames: every Nth tick (default 1)\n"
           "  --trace=FILE.jsonl     every call of the program into the platform, one JSON object a line\n"
           "  --fault=NAME[:N]       the Nth call (default every call) of NAME fails; repeatable\n"
           "                         (MakeProcInstance, SetTimer, RegisterClass, CreateWindowEx,\n"
           "                         RegisterWindowMessage, GetDC, DialogBox, WinHelp, MessageBox)\n"
           "  --pen-extension        a pen extension is installed\n"
           "  --instance-lock        headless: other running copies count as previous instances\n"
           "                         (a headless run is otherwise a machine of its own)\n"
           "  --window-id=ID         draw into that window of a screen-saver daemon (decimal or 0x hex)\n"
           "  --root                 draw into $XSCREENSAVER_WINDOW, else the root window\n"
           "  --fps                  the frames per second and the processor load in the lower-left corner\n"
           "  --check-display        says whether a window can be opened here (exit status 0) or why\n"
           "                         not (exit status 1); it connects to the displays to find out\n" +
           whenIdleUsage() +
           "  --help, -h             this text\n"
           "  --version, -V, -v      the program's name and version\n"
           "\n"
           "The saver's settings for this run, in place of control.ini's (which stays as it is;\n"
           "only when the screen is saved):\n" +
           settingsUsage() +
           "\n"
           "In a screen saver's window (--root, --window-id, $XSCREENSAVER_WINDOW) the program only\n"
           "saves the screen: options may come anywhere, also with one dash (-root, -window-id ID,\n"
           "-fps), the command line is /s or nothing, and any other word is refused (exit status 2).\n"
           "\n"
           "Input script lines (T: virtual milliseconds from the start, non-decreasing):\n"
           "  T move X Y | T down|up left|right|middle | T key NAME [down|up]\n"
           "  T keys COMBO (Alt+F4) | T type TEXT\n"
           "  NAME: A to Z, 0 to 9, F1 to F12, Enter, Escape, Tab, Space, Backspace, Delete, Left, Right,\n"
           "  Up, Down, Home, End, Shift, Ctrl, Alt; COMBO: names joined by +\n";
}

// Handing out a lookup lets resolveSettingsDir and others work with any environment they are
// given. The value is copied, as getenv's pointer may not survive a later change of the
// environment. A variable that is set but empty comes back as an empty string, not as nullopt.
EnvironmentLookup processEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

// The first source that answers wins: --settings-dir, VELQUIN_SETTINGS_DIR, XDG_CONFIG_HOME, then
// the home folder. The first two name the folder itself; the others get "velquin" added below
// them. The folder is neither checked nor made here.
std::filesystem::path resolveSettingsDir(const Options& options, const EnvironmentLookup& environment) {
    if (options.settingsDir) return *options.settingsDir;
    // An empty variable counts as unset. Otherwise an empty XDG_CONFIG_HOME would give the
    // relative path "velquin", which depends on the current folder.
    auto nonEmpty = [&](const char* name) -> std::optional<std::string> {
        auto value = environment(name);
        if (value && value->empty()) return std::nullopt;
        return value;
    };
    if (auto dir = nonEmpty("VELQUIN_SETTINGS_DIR")) return *dir;
    if (auto config = nonEmpty("XDG_CONFIG_HOME")) return std::filesystem::path(*config) / "velquin";
    std::filesystem::path home;
    if (auto fromEnvironment = nonEmpty("HOME")) {
        // Without HOME the user database is asked. getpwuid returns null for a user without an
        // entry, and its record may be overwritten by the next call, so the folder is copied into
        // home at once.
        home = *fromEnvironment;
    } else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) {
        home = user->pw_dir;
    }
    return home / ".config" / "velquin";
}

}  // namespace velquin::runner
