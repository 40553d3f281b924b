// XScreenSaver's daemon for one test, on the test's X server, with a home of
// its own that holds its settings, a copy of the saver on its PATH and the
// saver's control.ini. The daemon refuses to run as root, so a test that
// runs as root runs it, and through it the saver, as the user "nobody".
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

#include "support/ChildProcess.h"
#include "support/x11/XServer.h"
#include "support/TestPlatform.h"

namespace velquin::testing {

struct DaemonSettings {
    std::string programs;  // the one line of the daemon's list of hacks
    bool grabDesktopImages = false;
    std::string controlIni;  // the saver's settings
};

class ScreenSaverDaemon {
public:
    ScreenSaverDaemon(const XServer& server, const DaemonSettings& settings);
    ~ScreenSaverDaemon();

    // Whether the daemon is installed here; the tests that need it skip without it.
    static bool installed();
    // Runs xscreensaver-command with this word ("-activate"), trying again
    // while the daemon is still starting; false when it never took it.
    bool command(const std::string& word);
    // The process of the hack that the daemon started last, once it has.
    std::optional<pid_t> hackStarted(std::chrono::milliseconds timeout);
    // The exit status of a hack that the daemon started, once it has ended.
    // The daemon leaves its ended hacks to the test process, which takes in
    // every orphan of its children.
    std::optional<int> hackEnded(pid_t hack, std::chrono::milliseconds timeout);
    // What the daemon, its helpers and the hacks wrote on standard error.
    const std::string& log() { return daemon_->errors(); }

private:
    std::vector<std::string> asUser(std::vector<std::string> command) const;
    std::vector<std::string> environment() const;

    const XServer& server_;
    TemporaryFolder home_;
    std::optional<std::pair<uid_t, gid_t>> user_;
    std::unique_ptr<ChildProcess> daemon_;
};

}  // namespace velquin::testing
