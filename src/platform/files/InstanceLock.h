// Finds out whether another copy of a program runs for this user on this
// machine. Every running copy holds a shared flock() on a file named after
// its module; the lock goes with the process, also when it crashes. The
// last copy to end removes the files, so that names used once (a daemon's
// window ids) do not pile up.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "FileDescriptor.h"

namespace velquin::files {

class InstanceLock {
public:
    // Takes this process's part of the lock in folder (empty: the user's
    // runtime folder). When the lock cannot be set up at all, the copy counts
    // as the only one and the reason is kept.
    InstanceLock(const std::filesystem::path& folder, std::string_view lockName);
    // Gives the lock up, and removes its files when no other copy holds it.
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Another process held the lock when this one took it.
    bool anotherCopyRuns() const { return anotherCopyRuns_; }
    const std::string& error() const { return error_; }

    // What the destructor does, for a signal handler about to end the
    // process: system calls alone. Does nothing while a lock is being taken
    // or given up.
    static void releaseBeforeExit();

    // $XDG_RUNTIME_DIR, else /tmp/velquin-<uid>, made private to the user.
    static std::filesystem::path runtimeFolder(std::string& error);

private:
    void release();

    std::string gatePath_;
    std::string lockPath_;
    FileDescriptor held_;
    bool anotherCopyRuns_ = false;
    std::string error_;
};

}  // namespace velquin::files
