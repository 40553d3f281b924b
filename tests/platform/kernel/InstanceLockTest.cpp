// previousInstance across real processes: each copy is a child that starts
// a task of its own on the same lock folder.
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TestPlatform.h"
#include "windows.h"

namespace velquin {
namespace {

const MODULEDEFINITION kModule = {"LOCKTEST", "lock test", 0x030A,  0, 0,       nullptr, 0,
                                  nullptr,    0,           nullptr, 0, nullptr, 0};

// The child's ends of its two pipes, for the entry, which takes no context.
int reportFd = -1;
int holdFd = -1;

WORD PASCAL reportingEntry(HINSTANCE, HINSTANCE previousInstance, LPSTR, short) {
    char seen = previousInstance ? '1' : '0';
    if (::write(reportFd, &seen, 1) != 1) return 1;
    // Runs until the test says so (or kills this copy). Later children hold
    // copies of the other end too, so the word is a byte, not the pipe's end.
    char ignored;
    return ::read(holdFd, &ignored, 1) == 1 ? 0 : 1;
}

// A copy of the program running in a child process.
class RunningCopy {
public:
    explicit RunningCopy(const std::filesystem::path& lockDir) {
        int report[2], hold[2];
        if (::pipe(report) != 0 || ::pipe(hold) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(report[0]);
            ::close(hold[1]);
            reportFd = report[1];
            holdFd = hold[0];
            int status;
            {
                PlatformConfig config;
                config.lockDir = lockDir;
                config.settingsDir = lockDir;
                Platform platform(config, std::make_unique<HeadlessDisplay>(Size{64, 48}));
                status = platform.runTask(reportingEntry, kModule, "/s");
            }
            ::_exit(status);
        }
        ::close(report[1]);
        ::close(hold[0]);
        holdFd_ = hold[1];
        char seen = '?';
        if (::read(report[0], &seen, 1) == 1) sawPrevious_ = seen == '1';
        started_ = seen != '?';
        ::close(report[0]);
    }
    ~RunningCopy() {
        if (pid_ > 0) kill();
    }

    bool started() const { return started_; }
    bool sawPrevious() const { return sawPrevious_; }

    // Lets the copy's entry return, and waits for the process to end.
    void end() {
        char go = 'x';
        if (::write(holdFd_, &go, 1) != 1) ::kill(pid_, SIGKILL);
        ::close(holdFd_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    void kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        ::close(holdFd_);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int holdFd_ = -1;
    bool started_ = false;
    bool sawPrevious_ = false;
};

bool inProcessCopySeesPrevious(const std::filesystem::path& lockDir) {
    PlatformConfig config;
    config.lockDir = lockDir;
    testing::TestPlatform test({64, 48}, config);
    static bool seen;
    seen = false;
    test.platform().runTask(
        [](HINSTANCE, HINSTANCE previous, LPSTR, short) -> WORD {
            seen = bool(previous);
            return 0;
        },
        kModule, "");
    return seen;
}

TEST(InstanceLock, AnotherCopySeesTheFirstWhileItRuns) {
    testing::TemporaryFolder locks;
    RunningCopy first(locks.path());
    ASSERT_TRUE(first.started());
    EXPECT_FALSE(first.sawPrevious());

    RunningCopy second(locks.path());
    ASSERT_TRUE(second.started());
    EXPECT_TRUE(second.sawPrevious());

    // The second copy still runs, so a third one sees it after the first has gone.
    first.end();
    RunningCopy third(locks.path());
    ASSERT_TRUE(third.started());
    EXPECT_TRUE(third.sawPrevious());

    // A crash releases the lock as well; the next copy to end takes away the files it left.
    second.kill();
    third.kill();
    EXPECT_FALSE(inProcessCopySeesPrevious(locks.path()));
    EXPECT_TRUE(std::filesystem::is_empty(locks.path()));
}

TEST(InstanceLock, APlatformReleasesItsLockWhenItGoes) {
    testing::TemporaryFolder locks;
    EXPECT_FALSE(inProcessCopySeesPrevious(locks.path()));
    EXPECT_FALSE(inProcessCopySeesPrevious(locks.path()));
    RunningCopy copy(locks.path());
    ASSERT_TRUE(copy.started());
    EXPECT_FALSE(copy.sawPrevious());
}

}  // namespace
}  // namespace velquin
