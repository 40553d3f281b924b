// A command line of any words (separated by NUL bytes), by the platform's
// rules and by a daemon's: it is understood or refused with a reason, and
// what it understood lies within the options' ranges; by the daemon's rules
// the command line is only ever the saver's.
#include "FuzzTarget.h"
#include "gdi/Surface.h"
#include "runner/Options.h"

using namespace velquin;

VELQUIN_FUZZ_TARGET(options) {
    std::string_view input = fuzz::asText(data, size);
    std::vector<std::string> words;
    while (!input.empty()) words.emplace_back(fuzz::takeField(input));
    runner::OptionsResult daemon = runner::parseOptions(words, runner::CommandLineRules::Daemon);
    if (daemon.ok()) FUZZ_CHECK(daemon.options.commandLine.empty() || runner::savesScreen(daemon.options.commandLine));
    runner::OptionsResult result = runner::parseOptions(words);
    if (!result.ok()) return;
    const runner::Options& options = result.options;
    for (const auto& setting : options.settings)
        FUZZ_CHECK(setting.fileName == "control.ini" && !setting.value.empty());
    FUZZ_CHECK(options.commandLine.size() <= size);
    if (options.screen) {
        FUZZ_CHECK(options.screen->width >= 1 && options.screen->width <= gdi::Surface::kMaxWidth);
        FUZZ_CHECK(options.screen->height >= 1 && options.screen->height <= gdi::Surface::kMaxHeight);
    }
    if (options.framesEvery) FUZZ_CHECK(*options.framesEvery >= 1 && options.framesDir);
    if (options.desktop == runner::DesktopSource::File) FUZZ_CHECK(!options.desktopFile.empty());
}
