// Who runs a private compositor for a test, and everything inside it: the
// test's own user, or the user "nobody" for a test run by root, since
// compositors refuse root. It owns a home folder and in it the runtime
// folder (XDG_RUNTIME_DIR) that is the user's alone.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "support/TestPlatform.h"

namespace velquin::testing {

class SessionUser {
public:
    SessionUser();
    SessionUser(const SessionUser&) = delete;
    SessionUser& operator=(const SessionUser&) = delete;

    // Why there is nobody to run a compositor as; empty when there is.
    static std::string unavailable();

    const std::filesystem::path& home() const { return home_.path(); }
    const std::filesystem::path& runtime() const { return runtime_; }
    // Gives the file or folder to the user.
    void own(const std::filesystem::path& path) const;
    // The command as that user, with nothing of the test's environment (no
    // DISPLAY, no settings folder): HOME, PATH, LC_ALL, XDG_RUNTIME_DIR and these variables.
    // The command's program, where it is one of the build's, runs from a copy in
    // the home folder: a checkout in a folder that only its owner may enter (a
    // clone under /root, a folder of mktemp -d) is out of the user's reach.
    std::vector<std::string> wrap(const std::vector<std::string>& command,
                                  const std::vector<std::string>& environment) const;
    // The path that the program runs from inside (that copy, for one of the build's).
    std::string runnable(const std::string& program) const;

private:
    TemporaryFolder home_;
    std::filesystem::path runtime_;
    std::optional<std::pair<uid_t, gid_t>> user_;
};

}  // namespace velquin::testing
