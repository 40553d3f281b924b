/*
 * Waits for the desktop to go idle and then runs this same executable again as the saver.
 * runWhenIdle checks the words once and hands the resulting plan to IdleWatcher, whose loop sleeps
 * in one poll() on the shutdown signals, the idle source and the running saver. Only a change from
 * not idle to idle acts, and that is when win.ini is read again. A changed delay replaces the idle
 * source, so the loop takes its descriptors anew on each pass.
 */
#include "IdleWatcher.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "display/shared/ShutdownSignals.h"
#include "files/FileDescriptor.h"
#include "idle/IdleDelay.h"
#include "idle/IdleSources.h"

extern char** environ;

namespace velquin::idle {

namespace {

constexpr std::string_view kOption = "--when-idle";
constexpr int kFailureStatus = 1;
constexpr int kUsageStatus = 2;
// A saver told to end that has not ended by then is killed.
constexpr int kSaverEndMs = 5000;

void report(const std::string& programName, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", programName.c_str(), message.c_str());
}

// Both sources of a delay give whole seconds, so nothing is lost in the division: 300000 reads "5
// min", 90000 reads "90 s".
std::string describeDelay(uint32_t ms) {
    if (ms % 60000 == 0) return std::to_string(ms / 60000) + " min";
    return std::to_string(ms / 1000) + " s";
}

// The saver it started, as a descriptor that poll() sees readable when it ends.
class SaverProcess {
public:
    // Whichever way the watcher returns, a saver still running is ended with it.
    ~SaverProcess() { stop(); }
    bool running() const { return pid_ > 0; }
    int fd() const { return pidfd_.get(); }

    bool start(const std::vector<std::string>& words, const std::string& programName, std::string& problem) {
        std::vector<char*> argv;
        // argv only borrows the strings' memory; programName and words outlive the spawn call,
        // which does not write to them.
        argv.push_back(const_cast<char*>(programName.c_str()));
        for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        // The running executable itself, also after a newer one was installed over it.
        pid_t pid = -1;
        int error = posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ);
        // posix_spawn returns the error number itself, so errno is not consulted.
        if (error != 0) {
            problem = "cannot start the saver: " + std::string(std::strerror(error));
            return false;
        }
        pid_ = pid;
        // glibc 2.36's <sys/pidfd.h> declares pidfd_open without C linkage.
        pidfd_ = files::FileDescriptor(int(syscall(SYS_pidfd_open, pid, 0)));
        return true;
    }
    // After poll() saw it end.
    void reap() {
        int status = 0;
        // A signal may interrupt the wait; without the retry the ended child would stay a zombie.
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        // Clearing both makes running() false and fd() invalid, so that the next start begins
        // afresh.
        pid_ = -1;
        pidfd_ = {};
    }
    // Ends it as a signal ends a saver (status 0), and waits for its end.
    void stop() {
        if (!running()) return;
        kill(pid_, SIGTERM);
        pollfd ended = {pidfd_.get(), POLLIN, 0};
        // poll() returns 0 only when the time ran out, so SIGKILL goes only to a saver that
        // outlasted SIGTERM.
        if (pidfd_.valid() && poll(&ended, 1, kSaverEndMs) == 0) kill(pid_, SIGKILL);
        reap();
    }

private:
    pid_t pid_ = -1;
    files::FileDescriptor pidfd_;
};

struct WatchPlan {
    std::vector<std::string> saverWords;  // the options for the saver, then /s
    std::optional<uint32_t> delayMs;      // DELAY; else win.ini's
    std::filesystem::path settingsDir;
};

// The other words are the saver's: checked now, so that a mistake shows
// once at the start instead of at every idle time.
std::string planWatch(const std::vector<std::string>& words, size_t at, const SaverStartCheck& checkSaver,
                      WatchPlan& plan) {
    std::string_view word = words[at];
    // findWhenIdle matched either the bare option or the option with '=', so a longer word has its
    // value one past the '='. In "--when-idle=90s" the option takes 11 characters and the value
    // starts at index 12. An empty value is refused by parseDelay.
    if (word.size() > kOption.size()) {
        std::string_view value = word.substr(kOption.size() + 1);
        plan.delayMs = parseDelay(value);
        if (!plan.delayMs)
            return "bad value '" + std::string(value) +
                   "' for --when-idle (minutes, or seconds or minutes with their unit: 5, 90s, 5m; from 1 s to 24 h)";
    }
    std::vector<std::string> saverWords;
    for (size_t i = 0; i < words.size(); ++i)
        if (i != at) saverWords.push_back(words[i]);
    SaverStart start = checkSaver(saverWords);
    if (!start.error.empty()) return start.error;
    plan.saverWords = std::move(start.words);
    plan.settingsDir = std::move(start.settingsDir);
    return {};
}

class IdleWatcher {
public:
    IdleWatcher(WatchPlan plan, std::string programName)
        : plan_(std::move(plan)), programName_(std::move(programName)) {}
    int run();

private:
    // ScreenSaveActive counts even when the command line gave the delay; only the delay itself is
    // overridden.
    uint32_t delayNow(bool& active) const {
        DesktopSaverSettings settings = readDesktopSaverSettings(plan_.settingsDir);
        active = settings.active;
        return plan_.delayMs.value_or(settings.delayMs);
    }
    bool openSource(uint32_t delayMs);
    void idleBegan();

    WatchPlan plan_;
    std::string programName_;
    ChosenIdleSource chosen_;
    uint32_t delayMs_ = 0;
    SaverProcess saver_;
};

// The delay is recorded even if no source opens, and chosen_ then holds the reasons that run()
// reports.
bool IdleWatcher::openSource(uint32_t delayMs) {
    delayMs_ = delayMs;
    chosen_ = openIdleSource(delayMs);
    return chosen_.source != nullptr;
}

// win.ini is read again at every idle time: ScreenSaveActive counts at
// once; for a new ScreenSaveTimeOut the session is asked again, and the
// saver waits for the new delay.
void IdleWatcher::idleBegan() {
    bool active = true;
    uint32_t delayMs = delayNow(active);
    if (delayMs != delayMs_) {
        // The name views a string literal in the table of kinds, so it stays valid when chosen_ is
        // replaced.
        std::string_view before = chosen_.name;
        // Dropped first, because the assignment in openSource would otherwise keep the old source
        // alive until the new one is open.
        chosen_.source.reset();
        if (openSource(delayMs) && chosen_.name != before)
            report(programName_, "the idle time now comes from " + std::string(chosen_.name));
        return;
    }
    // If one of these holds, this idle time passes without a new saver: run() calls here again
    // only after input and another idle time.
    if (!active || saver_.running() || chosen_.source->inhibited()) return;
    std::string problem;
    if (!saver_.start(plan_.saverWords, programName_, problem)) report(programName_, problem);
}

int IdleWatcher::run() {
    shared::ShutdownSignals signals;
    bool active = true;
    if (!openSource(delayNow(active))) {
        report(programName_, "nothing here tells when the desktop is idle (" + chosen_.whyNone + ")");
        return kFailureStatus;
    }
    report(programName_, "the saver starts after " + describeDelay(delayMs_) + " without input (" +
                             std::string(chosen_.name) + ")" +
                             (active ? "" : "; ScreenSaveActive=0 in win.ini: none starts while it stays so"));
    bool wasIdle = chosen_.source->idle();
    for (;;) {
        // Null only after idleBegan tried to reopen the source for a new delay and found none.
        if (!chosen_.source) {
            report(programName_, "nothing here tells when the desktop is idle any more (" + chosen_.whyNone + ")");
            return kFailureStatus;
        }
        pollfd waits[3] = {{signals.fd(), POLLIN, 0}, {-1, 0, 0}, {saver_.fd(), POLLIN, 0}};
        waits[1].fd = chosen_.source->prepareWait(waits[1].events);
        bool idle = chosen_.source->idle();
        // Say the delay went from 300000 to 600000: idleBegan opens a new source and starts
        // nothing. Once that source reads not idle, wasIdle falls back to false, and its own idle
        // signal leads here again, now with equal delays, and the saver starts. The loop restarts
        // because the source and the saver's descriptor may both have changed.
        if (idle && !wasIdle) {
            wasIdle = idle;
            idleBegan();
            continue;
        }
        wasIdle = idle;
        // There is no timeout, so nothing runs between events. After EINTR the revents are still 0
        // and the steps below find nothing ready on the saver.
        if (poll(waits, saver_.running() ? 3 : 2, -1) < 0 && errno != EINTR) {
            report(programName_, std::string("cannot wait: ") + std::strerror(errno));
            return kFailureStatus;
        }
        // Looked at before the other descriptors, so a shutdown wins when several are ready at
        // once.
        if (signals.take()) {
            saver_.stop();
            return 0;
        }
        // Only collects the ended saver; another starts at the next change to idle, not at once.
        if (saver_.running() && (waits[2].revents & POLLIN)) saver_.reap();
        std::string reason;
        if (!chosen_.source->dispatch(waits[1].revents, reason)) {
            report(programName_, "the session's display went away (" + reason + ")");
            saver_.stop();
            return kFailureStatus;
        }
    }
}

}  // namespace

// Only the leading words that start with "--" are searched, so the option is not found after "--"
// or after a word such as "/s".
std::optional<size_t> findWhenIdle(const std::vector<std::string>& words) {
    for (size_t i = 0; i < words.size(); ++i) {
        std::string_view word = words[i];
        if (word == "--" || !word.starts_with("--")) break;
        // The index is in range: a word that starts with the option but is not equal to it is
        // longer. "--when-idlex" is passed over.
        if (word == kOption || (word.starts_with(kOption) && word[kOption.size()] == '=')) return i;
    }
    return std::nullopt;
}

// The index at must come from findWhenIdle on the same words. Returns the exit status: 2 for bad
// words, 1 when watching fails, 0 after a shutdown signal.
int runWhenIdle(const std::vector<std::string>& words, size_t at, const std::string& programName,
                const SaverStartCheck& checkSaver) {
    WatchPlan plan;
    std::string problem = planWatch(words, at, checkSaver, plan);
    if (!problem.empty()) {
        report(programName, problem + " (" + programName + " --help lists the options)");
        return kUsageStatus;
    }
    return IdleWatcher(std::move(plan), programName).run();
}

}  // namespace velquin::idle
