/*
 * Runs a real xscreensaver in a home of its own and learns from its log and exit codes what became
 * of the hacks it starts. The constructor fills the home, hands it to "nobody" when the test is
 * root, and starts the daemon last. If that hand-over fails, daemon_ stays null, which command and
 * the destructor check; log, and hackStarted through it, need it set. asUser and environment shape
 * each call of the daemon and its command tool, so both run as one user with one home.
 */
#include "ScreenSaverDaemon.h"

#include <cerrno>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velquin::testing {

namespace {

using namespace std::chrono_literals;

void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

bool ScreenSaverDaemon::installed() {
    int status = -1;
    // The && makes the shell fail when either program is missing.
    ChildProcess::run({"sh", "-c", "command -v xscreensaver && command -v xscreensaver-command"}, {}, &status);
    return status == 0;
}

ScreenSaverDaemon::ScreenSaverDaemon(const XServer& server, const DaemonSettings& settings) : server_(server) {
    const auto& home = home_.path();
    // Half an hour of timeout keeps the saver from starting by itself during a test. The programs
    // entry ends in a backslash and an n, then the real line end.
    write(home / ".xscreensaver",
          "mode: one\nselected: 0\ntimeout: 0:30:00\nlock: False\nfade: False\n"
          "unfade: False\nsplash: False\ngrabVideoFrames: False\nchooseRandomImages: False\n"
          "grabDesktopImages: " +
              std::string(settings.grabDesktopImages ? "True" : "False") + "\nprograms: " + settings.programs +
              " \\n\n");
    write(home / ".config" / "velquin" / "control.ini", settings.controlIni);
    std::filesystem::create_directories(home / "bin");
    std::filesystem::copy_file(VELQUIN_EXECUTABLE, home / "bin" / "zarn4olv");
    std::filesystem::create_directories(home / "run");
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    if (getuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody) return;
        user_ = {nobody->pw_uid, nobody->pw_gid};
        // The entries do not include the home itself, which follows below. All files must be
        // written before this point, or the daemon's user would not own them.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home))
            if (lchown(entry.path().c_str(), user_->first, user_->second) != 0) return;
        if (chown(home.c_str(), user_->first, user_->second) != 0) return;
    }
    // Orphans of the daemon's programs come to this process, so that a test
    // sees how a hack ended after the daemon has let it go.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    daemon_ = std::make_unique<ChildProcess>(asUser({"xscreensaver", "-no-splash", "-verbose"}), environment());
}

ScreenSaverDaemon::~ScreenSaverDaemon() {
    if (!daemon_) return;
    ChildProcess::run(asUser({"xscreensaver-command", "-exit"}), environment());
    // A daemon that ignores the request for five seconds is killed, so no test leaves it running.
    if (!daemon_->wait(5s)) daemon_->signal(SIGKILL);
}

// For user and group 65534, "xscreensaver" becomes "setpriv --reuid=65534 --regid=65534
// --clear-groups -- xscreensaver".
std::vector<std::string> ScreenSaverDaemon::asUser(std::vector<std::string> command) const {
    if (!user_) return command;
    std::vector<std::string> wrapped{"setpriv", "--reuid=" + std::to_string(user_->first),
                                     "--regid=" + std::to_string(user_->second), "--clear-groups", "--"};
    wrapped.insert(wrapped.end(), command.begin(), command.end());
    return wrapped;
}

std::vector<std::string> ScreenSaverDaemon::environment() const {
    const auto& home = home_.path();
    // Nothing of the test's own settings may reach the saver: it finds its
    // control.ini under the daemon's home.
    return {server_.environment(),
            "HOME=" + home.string(),
            "PATH=" + (home / "bin").string() + ":/usr/bin:/bin",
            "XDG_RUNTIME_DIR=" + (home / "run").string(),
            "XDG_CONFIG_HOME=",
            "VELQUIN_SETTINGS_DIR=",
            "XSCREENSAVER_WINDOW="};
}

bool ScreenSaverDaemon::command(const std::string& word) {
    if (!daemon_) return false;
    // Fifty tries with 200 ms between them give the daemon about ten seconds to come up; if it has
    // ended, trying stops at once.
    for (int attempt = 0; attempt < 50; ++attempt) {
        int status = -1;
        ChildProcess::run(asUser({"xscreensaver-command", word}), environment(), &status);
        if (status == 0) return true;
        if (!daemon_->running()) return false;
        std::this_thread::sleep_for(200ms);
    }
    return false;
}

std::optional<pid_t> ScreenSaverDaemon::hackStarted(std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        // The daemon says: 0: forked "zarn4olv --root" in pid 1234 on window 0x...;
        // it starts helpers of its own the same way.
        std::optional<pid_t> last;
        std::istringstream lines(log());
        for (std::string line; std::getline(lines, line);) {
            size_t forked = line.find("forked \"");
            size_t pid = line.find("\" in pid ");
            if (forked == std::string::npos || pid == std::string::npos) continue;
            // 8 is the length of the text up to the opening quote, 12 that of "xscreensaver", 9
            // that of the text before the number. Only the prefix is compared, so helpers such as
            // xscreensaver-gfx are passed over too; stoi stops at the blank after the number.
            if (line.compare(forked + 8, 12, "xscreensaver") != 0) last = pid_t(std::stoi(line.substr(pid + 9)));
        }
        if (last) return last;
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

std::optional<int> ScreenSaverDaemon::hackEnded(pid_t hack, std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        // Until the daemon's program that started it has gone, it is not ours to wait for.
        pid_t done = waitpid(hack, &status, WNOHANG);
        // A hack killed by signal 9 gives 137, as in a shell. The wait takes the status away, so a
        // hack's end can be asked for only once.
        if (done == hack) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
}

}  // namespace velquin::testing
