// Failures made on purpose: the Nth call of a named operation (or every call)
// fails as the platform would report it, so that a program's failure paths
// can be run.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquin {

struct PlannedFault {
    std::string operation;
    int nthCall = 0;  // 0: every call
};

class Faults {
public:
    Faults() = default;
    explicit Faults(std::vector<PlannedFault> planned) : planned_(std::move(planned)) {}

    // The operations that can be made to fail, by the names the options use.
    static const std::vector<std::string>& knownOperations();
    // "Name" or "Name:N" as a planned fault, or nullopt with the reason.
    static std::optional<PlannedFault> parse(std::string_view text, std::string& error);

    void add(PlannedFault fault) { planned_.push_back(std::move(fault)); }

    // Counts one call of the operation; true when this call is to fail.
    bool shouldFail(std::string_view operation);

private:
    std::vector<PlannedFault> planned_;
    std::map<std::string, int, std::less<>> calls_;
};

}  // namespace velquin
