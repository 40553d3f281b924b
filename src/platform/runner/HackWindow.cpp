/*
 * Decides whether the program draws into a window that a screen-saver daemon supplies, and by
 * which rules its command line is read. readCommandLine parses the words by the daemon's rules
 * first and asks chooseHackWindow whether they lead to such a window, falling back on the
 * platform's rules.
 */
#include "HackWindow.h"

#include <charconv>

#include "base/MessageText.h"

namespace velquin::runner {

namespace {

// X ids have 29 bits; 0 is no window at all.
constexpr uint32_t kLargestId = 0x1FFFFFFF;

}  // namespace

std::optional<uint32_t> parseWindowId(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    uint32_t id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id, base);
    // The whole text has to be a number that fits: "0x1A" gives 26, while "0x" alone, "12px" and
    // an overflowing value give none.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (id == 0 || id > kLargestId) return std::nullopt;
    return id;
}

HackWindowChoice chooseHackWindow(const Options& options, const EnvironmentLookup& environment) {
    HackWindowChoice choice;
    if (options.windowId) {
        choice.window = ForeignWindow{false, *options.windowId};
        return choice;
    }
    std::optional<std::string> named = environment("XSCREENSAVER_WINDOW");
    // An empty variable counts as unset. A malformed one is an error even with --root, so it does
    // not fall through to the root window.
    if (named && !named->empty()) {
        std::optional<uint32_t> id = parseWindowId(*named);
        if (!id) {
            choice.error = "XSCREENSAVER_WINDOW holds " + quoteForMessage(*named) + ", which is not a window id";
            return choice;
        }
        choice.window = ForeignWindow{false, *id};
        return choice;
    }
    if (options.root) choice.window = ForeignWindow{true, 0};
    return choice;
}

OptionsResult readCommandLine(const std::vector<std::string>& words, const EnvironmentLookup& environment) {
    OptionsResult daemon = parseOptions(words, CommandLineRules::Daemon);
    if (daemon.ok() && chooseHackWindow(daemon.options, environment).window) return daemon;
    OptionsResult platform = parseOptions(words);
    // A word that the daemon's rules refuse, in a daemon's window: refused
    // before anything is drawn.
    if (!daemon.ok() && chooseHackWindow(platform.options, environment).window) return daemon;
    return platform;
}

}  // namespace velquin::runner
