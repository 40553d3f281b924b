#include "InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace velquin::kernel {

namespace {

std::string fileNameOf(std::string_view moduleName) {
    std::string name;
    for (char c : moduleName) name += (c == '/' || c == '\0') ? '_' : c;
    return name.empty() ? "program" : name;
}

FileDescriptor openLockFile(const std::filesystem::path& path) {
    return FileDescriptor(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
}

int lockWaitingOnSignals(int fd, int operation) {
    int result;
    do result = ::flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace

std::filesystem::path InstanceLock::runtimeFolder(std::string& error) {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) return runtime;
    std::filesystem::path folder = "/tmp/velquin-" + std::to_string(::getuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot make " + folder.string() + ": " + std::strerror(errno);
        return {};
    }
    // In a folder that everybody can write, only a folder of our own will do.
    struct stat info;
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
        error = folder.string() + " is not a folder of this user";
        return {};
    }
    return folder;
}

InstanceLock::InstanceLock(const std::filesystem::path& folder, std::string_view moduleName) {
    std::filesystem::path where = folder.empty() ? runtimeFolder(error_) : folder;
    if (where.empty()) return;
    std::string name = fileNameOf(moduleName);

    // The gate makes the test and the taking one step for all copies that start at once.
    FileDescriptor gate = openLockFile(where / (name + ".gate"));
    FileDescriptor lock = openLockFile(where / (name + ".lock"));
    if (!gate.valid() || !lock.valid() || lockWaitingOnSignals(gate.get(), LOCK_EX) != 0) {
        error_ = "cannot use the lock files in " + where.string() + ": " + std::strerror(errno);
        return;
    }
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            error_ = "cannot lock " + (where / (name + ".lock")).string() + ": " + std::strerror(errno);
            return;
        }
        anotherCopyRuns_ = true;
    }
    // Shared, so that a later copy sees this one even after the first copy has ended.
    if (lockWaitingOnSignals(lock.get(), LOCK_SH) != 0) {
        error_ = "cannot hold the lock: " + std::string(std::strerror(errno));
        return;
    }
    held_ = std::move(lock);
}

}  // namespace velquin::kernel
