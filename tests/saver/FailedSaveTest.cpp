// Saves that fail, through the real headless executable: OK in the
// configuration dialog and in the change-password dialog when control.ini
// cannot be written (a read-only file or folder, the folder's lock held by
// another process beyond the writer's patience, a full file system). Each
// shows the stop box with the reason before its dialog ends, leaves the file
// as it was, and standard error says it once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <iostream>
#include <optional>
#include <thread>

#include "base/TraceJson.h"
#include "gdi/PngFile.h"
#include "gdi/Surface.h"
#include "kernel/SystemIcons.h"
#include "saver/SaverTestSupport.h"
#include "support/ExecutableRun.h"

namespace saver::testing {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kNobody = 65534;
constexpr int kStillRunning = 124;  // --run-for ended the run

const std::string kSettings =
    "; von Hand\r\n[Screen Saver.Velquin Zar4 Olv]\r\nSpeed=250\r\nPWProtected=1\r\n\r\n[Other]\r\nx=1\r\n";

// A folder whose lock a child process holds until the test ends.
class HeldLock {
public:
    explicit HeldLock(const fs::path& folder) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        holder_ = ::fork();
        if (holder_ == 0) {
            ::close(ready[0]);
            int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
            if (::write(ready[1], "L", 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        held_ = holder_ > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~HeldLock() { release(); }
    void release() {
        if (holder_ <= 0) return;
        ::kill(holder_, SIGKILL);
        ::waitpid(holder_, nullptr, 0);
        holder_ = -1;
    }
    bool held() const { return held_; }

private:
    pid_t holder_ = -1;
    bool held_ = false;
};

// A tmpfs of two pages mounted on the folder, filled up once control.ini is in it.
class FullFileSystem {
public:
    explicit FullFileSystem(const fs::path& folder) : folder_(folder) {
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=8k,mode=0755") != 0) {
            problem_ = std::string("cannot mount a small tmpfs: ") + std::strerror(errno) + " (needs root)";
            return;
        }
        mounted_ = true;
    }
    ~FullFileSystem() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    // Fills what is left with a file of its own; false when it did not fill.
    bool fill() {
        int fd = ::open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        char block[512] = {};
        while (::write(fd, block, sizeof block) > 0) {
        }
        bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }
    const std::string& problem() const { return problem_; }

private:
    fs::path folder_;
    bool mounted_ = false;
    std::string problem_;
};

enum class Fault { None, ReadOnlyFile, ReadOnlyFolder, HeldLock, FullDisk };

struct FaultCase {
    const char* what;
    Fault fault;
    const char* reason;  // the box's second paragraph, code page 1252
    WORD error;          // GetExtendedError's answer
};

const FaultCase faultCases[] = {
    {"a read-only file", Fault::ReadOnlyFile, "Die Datei control.ini oder ihr Ordner ist schreibgesch\xFCtzt.",
     ERROR_ACCESS_DENIED},
    {"a read-only folder", Fault::ReadOnlyFolder, "Die Datei control.ini oder ihr Ordner ist schreibgesch\xFCtzt.",
     ERROR_ACCESS_DENIED},
    {"the folder's lock held by another process", Fault::HeldLock,
     "Die Datei control.ini wird gerade von einem anderen Programm benutzt.", ERROR_SHARING_VIOLATION},
    {"a full file system", Fault::FullDisk, "Der Datentr\xE4ger ist voll.", ERROR_HANDLE_DISK_FULL},
};

// What the person does: OK in the configuration dialog, or a new password
// and OK in the change-password dialog. Then, when the box is to be closed,
// Enter closes it and Escape leaves what is still open.
struct SaveCase {
    const char* what;
    std::vector<std::string> untilTheBox;
    std::vector<std::string> afterTheBox;
    const char* firstLine;             // the box's first paragraph
    const char* boxOwner;              // the procedure of the dialog that owns the box
    std::vector<std::string> dialogs;  // template:end code, as they ended
};

const SaveCase saveCases[] = {
    {"OK in the configuration dialog",
     {"key Enter"},
     {"key Enter"},
     "Die Einstellungen konnten nicht gespeichert werden.",
     "SCREENSAVERCONFIGUREDIALOG",
     {"2003:1"}},
    {"a new password",
     {"keys Shift+Tab", "key Enter", "type hy4", "key Tab", "type hy4", "key Enter"},
     {"key Enter", "key Escape", "key Escape"},
     "Das Kennwort konnte nicht gespeichert werden.",
     "DLGCHANGEPASSWORD",
     {"2000:0", "2003:0"}},
};

struct FailedRun {
    std::string skipped;  // why the fault could not be made
    ProcessRun run;
    std::string settingsAfter;
    std::vector<std::string> folderAfter;  // the names in the settings folder
    std::optional<velquin::gdi::Surface> screenshot;
};

// Runs the configure mode with the fault in place and the script's events
// one every 100 ms; with a screenshot, the run ends while the box is open.
// With releaseOnFailure the held lock goes once the first write has failed
// (the trace shows the program asking why), so that the next one succeeds.
FailedRun runWithFault(Fault fault, const std::vector<std::string>& events, bool screenshot,
                       bool releaseOnFailure = false) {
    FailedRun result;
    velquin::testing::TemporaryFolder root;
    fs::path settings = root.path() / "settings";
    fs::path out = root.path() / "out";
    fs::create_directories(settings);
    fs::create_directories(out / "runtime");
    velquin::testing::ExecutableEnvironment environment;
    environment.runtimeDir = out / "runtime";

    std::optional<FullFileSystem> small;
    if (fault == Fault::FullDisk) {
        small.emplace(settings);
        if (!small->problem().empty()) {
            result.skipped = small->problem();
            return result;
        }
    }
    writeFile(settings / "control.ini", kSettings);
    if (fault == Fault::FullDisk && !small->fill()) {
        result.skipped = "the small tmpfs did not fill up";
        return result;
    }
    if (fault == Fault::ReadOnlyFile) fs::permissions(settings / "control.ini", fs::perms(0444));
    if (fault == Fault::ReadOnlyFolder) {
        // Root may write any folder: the run is then another user's, who owns all of it.
        if (::geteuid() == 0) {
            fs::permissions(root.path(), fs::perms(0755));
            for (const fs::path& path : {settings, settings / "control.ini", out, out / "runtime"})
                if (::chown(path.c_str(), kNobody, kNobody) != 0) result.skipped = "cannot give the files to nobody";
            environment.user = std::pair{kNobody, kNobody};
        }
        fs::permissions(settings, fs::perms(0555));
    }
    std::optional<HeldLock> lock;
    if (fault == Fault::HeldLock) {
        lock.emplace(settings);
        if (!lock->held()) result.skipped = "the child could not take the lock";
    }
    if (!result.skipped.empty()) return result;

    writeFile(out / "input.txt", timedScript(events));
    std::vector<std::string> words = {"--headless", "--trace=" + (out / "trace.jsonl").string(),
                                      "--settings-dir=" + settings.string(), "--input=" + (out / "input.txt").string(),
                                      "--run-for=" + std::to_string(1000 + 100 * events.size() + 1000)};
    if (screenshot) words.push_back("--screenshot=" + (out / "shot.png").string());
    words.insert(words.end(), {"--", "/c"});
    std::atomic<bool> ended{false};
    std::thread releaser;
    if (releaseOnFailure) {
        releaser = std::thread([&] {
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            while (!ended && std::chrono::steady_clock::now() < deadline &&
                   readWholeFile(out / "trace.jsonl").find("\"GetExtendedError\"") == std::string::npos)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            lock->release();
        });
    }
    auto finished = velquin::testing::runExecutable(words, environment);
    ended = true;
    if (releaser.joinable()) releaser.join();
    lock.reset();

    result.run.exitStatus = finished.exitStatus;
    result.run.output = finished.err;
    result.run.trace = readTrace(out / "trace.jsonl");
    result.settingsAfter = readWholeFile(settings / "control.ini");
    for (const auto& entry : fs::directory_iterator(settings))
        result.folderAfter.push_back(entry.path().filename().string());
    std::sort(result.folderAfter.begin(), result.folderAfter.end());
    if (screenshot) {
        result.screenshot.emplace(640, 480);
        if (!velquin::gdi::readPngInto(*result.screenshot, out / "shot.png").ok) result.screenshot.reset();
    }
    fs::permissions(settings, fs::perms(0755));
    return result;
}

std::vector<std::string> expectedFolder(Fault fault) {
    if (fault == Fault::FullDisk) return {"control.ini", "filler"};
    return {"control.ini"};
}

// The handle of the dialog whose procedure this is, as its WM_INITDIALOG shows it.
std::string dialogOf(const std::vector<TraceRecord>& trace, const std::string& procedure) {
    int init = findEnter(trace, procedure, WM_INITDIALOG);
    return init < 0 ? std::string() : listItems(trace[size_t(init)].args)[0];
}

TEST(FailedSave, TheStopBoxSaysWhyBeforeTheDialogEndsAndTheFileStaysAsItWas) {
    for (const auto& fault : faultCases)
        for (const auto& save : saveCases) {
            SCOPED_TRACE(std::string(save.what) + ", " + fault.what);
            std::vector<std::string> events = save.untilTheBox;
            events.insert(events.end(), save.afterTheBox.begin(), save.afterTheBox.end());
            FailedRun failed = runWithFault(fault.fault, events, false);
            if (!failed.skipped.empty()) {
                std::cout << "[  SKIPPED ] " << fault.what << ": " << failed.skipped << "\n";
                continue;
            }
            const ProcessRun& run = failed.run;
            EXPECT_EQ(run.exitStatus, 1) << run.output;
            EXPECT_EQ(failed.settingsAfter, kSettings);
            EXPECT_EQ(failed.folderAfter, expectedFolder(fault.fault)) << "a temporary file was left behind";

            auto boxes = callsNamed(run.trace, "MessageBox");
            ASSERT_EQ(boxes.size(), 1u) << run.output;
            std::string text = std::string(save.firstLine) + "\n\n" + fault.reason;
            EXPECT_EQ(boxes[0].args, "[" + dialogOf(run.trace, save.boxOwner) + "," + velquin::json::quote(text) +
                                         ",\"VELQUIN: ZARN 4 OLVET\"," + std::to_string(MB_OK | MB_ICONSTOP) + "]");
            auto reasons = callsNamed(run.trace, "GetExtendedError");
            ASSERT_EQ(reasons.size(), 1u);
            EXPECT_EQ(reasons[0].result, std::to_string(fault.error));
            // The first write that fails is the last one made.
            auto writes = callsNamed(run.trace, "WritePrivateProfileString");
            ASSERT_EQ(writes.size(), 1u);
            EXPECT_EQ(writes[0].result, "0");
            EXPECT_LT(findCall(run.trace, "MessageBox"), findLastCall(run.trace, "EndDialog"));
            EXPECT_EQ(dialogsEnded(run.trace), save.dialogs);

            // Once a run, whatever the number of writes that failed.
            size_t lines = 0;
            for (size_t at = run.output.find("settings file"); at != std::string::npos;
                 at = run.output.find("settings file", at + 1))
                ++lines;
            EXPECT_EQ(lines, 1u) << run.output;
        }
}

// The stop icon's pixels somewhere on the screen, exactly, around its
// transparent ones: the box is shown, whatever its text looks like.
bool showsTheStopIcon(const velquin::gdi::Surface& screen) {
    const ICONRESOURCE& icon = velquin::kernel::handIcon();
    for (int top = 0; top + 32 <= screen.height(); ++top)
        for (int left = 0; left + 32 <= screen.width(); ++left) {
            bool match = true;
            for (int y = 0; y < 32 && match; ++y)
                for (int x = 0; x < 32 && match; ++x) {
                    BYTE index = icon.pixels[y][x];
                    if (index >= 16) continue;
                    uint32_t pixel = velquin::gdi::Surface::fromColorRef(SYSTEM_PALETTE16[index]);
                    match = screen.at(left + x, top + y) == pixel;
                }
            if (match) return true;
        }
    return false;
}

TEST(FailedSave, TheStopBoxIsOnTheScreen) {
    // The dialogs alone show no such icon.
    for (const auto& save : saveCases) {
        std::vector<std::string> beforeOk(save.untilTheBox.begin(), save.untilTheBox.end() - 1);
        FailedRun open = runWithFault(Fault::None, beforeOk.empty() ? std::vector<std::string>{"key Tab"} : beforeOk,
                                      true);
        ASSERT_TRUE(open.screenshot) << open.run.output;
        EXPECT_FALSE(showsTheStopIcon(*open.screenshot)) << save.what;
    }
    for (const auto& fault : faultCases)
        for (const auto& save : saveCases) {
            SCOPED_TRACE(std::string(save.what) + ", " + fault.what);
            FailedRun failed = runWithFault(fault.fault, save.untilTheBox, true);
            if (!failed.skipped.empty()) {
                std::cout << "[  SKIPPED ] " << fault.what << ": " << failed.skipped << "\n";
                continue;
            }
            EXPECT_EQ(failed.run.exitStatus, kStillRunning) << failed.run.output;
            ASSERT_TRUE(failed.screenshot) << failed.run.output;
            EXPECT_TRUE(showsTheStopIcon(*failed.screenshot));
            EXPECT_EQ(failed.settingsAfter, kSettings);
        }
}

// Another program holds the lock beyond the writer's patience while a new
// password is set. The password is not claimed: the dialog stays open, and
// once the lock is free OK stores it, and the configuration dialog's OK
// then protects the saver with it.
TEST(FailedSave, APasswordThatWasNotStoredIsStoredByTheNextOk) {
    FailedRun failed = runWithFault(Fault::HeldLock,
                                    {"keys Shift+Tab", "key Enter", "type hy4", "key Tab", "type hy4", "key Enter",
                                     "key Enter", "key Enter", "key Enter"},
                                    false, true);
    ASSERT_EQ(failed.skipped, "");
    const ProcessRun& run = failed.run;
    EXPECT_EQ(run.exitStatus, 0) << "everything was saved in the end; " << run.output;
    std::vector<std::string> results;
    for (const auto& write : callsNamed(run.trace, "WritePrivateProfileString")) results.push_back(write.result);
    EXPECT_EQ(results, (std::vector<std::string>{"0", "1", "1", "1", "1", "1", "1", "1", "1"}));
    EXPECT_EQ(countCalls(run.trace, "MessageBox"), 1);
    EXPECT_EQ(dialogsEnded(run.trace), (std::vector<std::string>{"2000:1", "2003:1"}));
    EXPECT_EQ(failed.settingsAfter,
              "; von Hand\r\n[Screen Saver.Velquin Zar4 Olv]\r\nSpeed=250\r\nPWProtected=1\r\nxPosition=0\r\n"
              "yPosition=0\r\nxVelocity=2\r\nyVelocity=3\r\nusedLines=5\r\n\r\n[Other]\r\nx=1\r\n\r\n"
              "[ScreenSaver]\r\nPassword=\"'|'\"\r\n");
}

}  // namespace
}  // namespace saver::testing
