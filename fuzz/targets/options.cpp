// A command line of any words (separated by NUL bytes): it is understood or
// refused with a reason, and what it understood lies within the options' ranges.
#include "FuzzTarget.h"
#include "gdi/Surface.h"
#include "runner/Options.h"

using namespace velquin;

VELQUIN_FUZZ_TARGET(options) {
    std::string_view input = fuzz::asText(data, size);
    std::vector<std::string> words;
    while (!input.empty()) words.emplace_back(fuzz::takeField(input));
    runner::OptionsResult result = runner::parseOptions(words);
    if (!result.ok()) return;
    const runner::Options& options = result.options;
    FUZZ_CHECK(options.commandLine.size() <= size);
    if (options.screen) {
        FUZZ_CHECK(options.screen->width >= 1 && options.screen->width <= gdi::Surface::kMaxWidth);
        FUZZ_CHECK(options.screen->height >= 1 && options.screen->height <= gdi::Surface::kMaxHeight);
    }
    if (options.framesEvery) FUZZ_CHECK(*options.framesEvery >= 1 && options.framesDir);
    if (options.desktop == runner::DesktopSource::File) FUZZ_CHECK(!options.desktopFile.empty());
}
