// The list of targets for the replay in the normal test run.
#include "FuzzTarget.h"

#include <cstdio>
#include <cstdlib>

namespace velquin::fuzz {

namespace {

std::vector<Target>& targets() {
    static std::vector<Target> list;
    return list;
}

}  // namespace

bool registerTarget(std::string_view name, TargetFunction run) {
    targets().push_back(Target{name, run});
    return true;
}

const std::vector<Target>& registeredTargets() { return targets(); }

void checkFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, condition);
    std::abort();
}

}  // namespace velquin::fuzz
