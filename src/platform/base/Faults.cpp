/*
 * Makes chosen platform operations fail at a planned call. parse turns a --fault text into a plan,
 * and shouldFail, which the API functions ask before they do their work, counts the calls and
 * compares them with the plans.
 */
#include "Faults.h"

#include <algorithm>
#include <charconv>

namespace velquin {

const std::vector<std::string>& Faults::knownOperations() {
    static const std::vector<std::string> names = {"MakeProcInstance",      "SetTimer", "RegisterClass",
                                                   "CreateWindowEx",        "GetDC",    "DialogBox",
                                                   "RegisterWindowMessage", "WinHelp",  "MessageBox"};
    return names;
}

std::optional<PlannedFault> Faults::parse(std::string_view text, std::string& error) {
    PlannedFault fault;
    auto colon = text.find(':');
    fault.operation = std::string(text.substr(0, colon));
    const auto& known = knownOperations();
    if (std::find(known.begin(), known.end(), fault.operation) == known.end()) {
        error = "unknown operation '" + fault.operation + "' for --fault";
        return std::nullopt;
    }
    if (colon != std::string_view::npos) {
        auto digits = text.substr(colon + 1);
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), fault.nthCall);
        // The number must use up the rest of the text, so "SetTimer:2x" is refused, as are
        // "SetTimer:" and "SetTimer:0".
        if (ec != std::errc() || end != digits.data() + digits.size() || fault.nthCall < 1) {
            error = "bad call number '" + std::string(digits) + "' for --fault (a whole number from 1)";
            return std::nullopt;
        }
    }
    return fault;
}

bool Faults::shouldFail(std::string_view operation) {
    // Without plans nothing is counted.
    if (planned_.empty()) return false;
    auto it = calls_.find(operation);
    if (it == calls_.end()) it = calls_.emplace(std::string(operation), 0).first;
    // Counting starts at 1 for each operation, so "SetTimer:2" fails the second SetTimer only. A
    // plan with nthCall 0 fails every call.
    int call = ++it->second;
    for (const auto& fault : planned_)
        if (fault.operation == operation && (fault.nthCall == 0 || fault.nthCall == call)) return true;
    return false;
}

}  // namespace velquin
