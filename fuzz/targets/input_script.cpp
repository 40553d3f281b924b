// An input script of any bytes: events stay in time order and on the
// screen, and a problem is one short line that shows every byte.
#include "FuzzTarget.h"
#include "runner/InputScript.h"

using namespace velquin;

VELQUIN_FUZZ_TARGET(input_script) {
    constexpr Size screen{64, 48};
    runner::InputScriptResult result = runner::parseInputScript(fuzz::asText(data, size), screen);
    if (result.problem) {
        const std::string& reason = result.problem->reason;
        FUZZ_CHECK(result.problem->line >= 1);
        FUZZ_CHECK(!reason.empty() && reason.size() < 400);
        for (char c : reason) FUZZ_CHECK(uint8_t(c) >= 0x20 && c != 0x7F);
        return;
    }
    uint64_t last = 0;
    for (const auto& input : result.events) {
        FUZZ_CHECK(input.at >= last);
        last = input.at;
        FUZZ_CHECK(input.event.x >= 0 && input.event.x < screen.width);
        FUZZ_CHECK(input.event.y >= 0 && input.event.y < screen.height);
    }
}
