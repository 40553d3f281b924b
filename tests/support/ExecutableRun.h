// The real executable run as a user starts it, for tests of whole runs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velquin::testing {

struct ExecutableRun {
    int exitStatus = -1;  // 128 + the signal when a signal ended it
    std::string out;
    std::string err;
};

struct ExecutableEnvironment {
    // The runtime folder (XDG_RUNTIME_DIR) that holds the previous-instance
    // lock; empty: a fresh one, so that no other copy of the saver that a
    // test runs at the same time counts as a previous instance.
    std::filesystem::path runtimeDir;
    std::vector<std::pair<std::string, std::string>> variables;
    // Runs it as this user and group (a test that runs as root, for the
    // permissions that bind everyone else); none: as the test's own user.
    std::optional<std::pair<unsigned, unsigned>> user;
    // Variables taken out of the environment that the test program passes on.
    std::vector<std::string> removed;
};

// Runs the executable with these arguments and waits for it to end.
ExecutableRun runExecutable(const std::vector<std::string>& arguments, const ExecutableEnvironment& environment = {});

std::string readWholeFile(const std::filesystem::path& file);

}  // namespace velquin::testing
