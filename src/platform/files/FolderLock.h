// An advisory lock on a folder, held while a settings file in it is read,
// changed and replaced, so that two programs that change the same file at
// once each keep the other's change. The lock is on the folder itself,
// since the file is replaced by another one on every write, and it leaves no
// lock file behind.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "FileDescriptor.h"

namespace velquin::files {

class FolderLock {
public:
    // Waits at most `patience` for another holder: a program stopped while
    // it holds the lock makes writes fail, not hang. On failure errorNumber
    // is the system's errno, EWOULDBLOCK when the patience ran out.
    [[nodiscard]] static std::optional<FolderLock> acquire(const std::filesystem::path& folder,
                                                           std::chrono::milliseconds patience, std::string& error,
                                                           int& errorNumber);

private:
    explicit FolderLock(FileDescriptor fd) : fd_(std::move(fd)) {}

    FileDescriptor fd_;  // the lock goes with the descriptor's close
};

}  // namespace velquin::files
