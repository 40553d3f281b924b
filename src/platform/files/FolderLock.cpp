/*
 * Takes an exclusive flock() on a folder by polling: each attempt returns at once, and a deadline
 * bounds the waiting between attempts.
 */
#include "FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>

namespace velquin::files {

std::optional<FolderLock> FolderLock::acquire(const std::filesystem::path& folder, std::chrono::milliseconds patience,
                                              std::string& error, int& errorNumber) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) {
        errorNumber = errno;
        error = "cannot open the folder " + folder.string() + " to lock it: " + std::strerror(errno);
        return std::nullopt;
    }
    auto deadline = std::chrono::steady_clock::now() + patience;
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) return FolderLock(std::move(fd));
        if (errno != EWOULDBLOCK && errno != EINTR) {
            errorNumber = errno;
            error = "cannot lock the folder " + folder.string() + ": " + std::strerror(errno);
            return std::nullopt;
        }
        // Checked only after an attempt, so even a patience of zero tries the lock once; an
        // interrupted call counts against the same deadline.
        if (std::chrono::steady_clock::now() >= deadline) {
            errorNumber = EWOULDBLOCK;
            error = "another program has held the lock on " + folder.string() + " for too long";
            return std::nullopt;
        }
        std::this_thread::sleep_for(pause);
        // Doubles from 200 microseconds up to 20 ms (200, 400, and so on to 12800, then 20000): a
        // short hold is noticed quickly, a long one costs few wake-ups.
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
}

}  // namespace velquin::files
