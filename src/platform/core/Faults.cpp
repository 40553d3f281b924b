/*
 * Turns a --fault text into a spec and decides, call by call, whether a named operation is to
 * fail. parse accepts only the names in knownOperations, while shouldFail advances a count per
 * operation each time it is asked, so asking twice for one call shifts the numbering.
 */
#include "Faults.h"

#include <algorithm>
#include <charconv>

namespace velquin {

const std::vector<std::string>& Faults::knownOperations() {
    static const std::vector<std::string> names = {"MakeProcInstance",      "SetTimer", "RegisterClass",
                                                   "CreateWindowEx",        "GetDC",    "DialogBox",
                                                   "RegisterWindowMessage", "WinHelp"};
    return names;
}

std::optional<FaultSpec> Faults::parse(std::string_view text, std::string& error) {
    FaultSpec spec;
    auto colon = text.find(':');
    spec.operation = std::string(text.substr(0, colon));
    const auto& known = knownOperations();
    if (std::find(known.begin(), known.end(), spec.operation) == known.end()) {
        error = "unknown operation '" + spec.operation + "' for --fault";
        return std::nullopt;
    }
    if (colon != std::string_view::npos) {
        auto digits = text.substr(colon + 1);
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), spec.nthCall);
        // Comparing end with the end of the digits refuses trailing text: "2x" reads as 2 but
        // stops at the x. An empty number, as in "SetTimer:", is refused through ec.
        if (ec != std::errc() || end != digits.data() + digits.size() || spec.nthCall < 1) {
            error = "bad call number '" + std::string(digits) + "' for --fault (a whole number from 1)";
            return std::nullopt;
        }
    }
    return spec;
}

bool Faults::shouldFail(std::string_view operation) {
    if (specs_.empty()) return false;
    auto it = calls_.find(operation);
    if (it == calls_.end()) it = calls_.emplace(std::string(operation), 0).first;
    int call = ++it->second;
    // With "SetTimer:3" the first two calls pass, the third fails and the fourth passes again; a
    // spec whose nthCall is 0 fails every call.
    for (const auto& spec : specs_)
        if (spec.operation == operation && (spec.nthCall == 0 || spec.nthCall == call)) return true;
    return false;
}

}  // namespace velquin
