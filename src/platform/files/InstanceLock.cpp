#include "InstanceLock.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace velquin::files {

namespace {

// A lock's name as one file name: '/' cannot stand in one, and '%' is
// escaped too, so that two names never share a file.
std::string fileNameOf(std::string_view lockName) {
    std::string name;
    for (char c : lockName) {
        if (c == '/' || c == '%' || c == '\0') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", unsigned(static_cast<unsigned char>(c)));
            name += escaped;
        } else {
            name += c;
        }
    }
    return name.empty() ? "program" : name;
}

int lockWaitingOnSignals(int fd, int operation) {
    int result;
    do result = ::flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

// The gate, locked, as the file its name stands for: a copy that removed it
// while this one waited leaves this one a file that no other copy opens, so
// it tries again with the new one.
int lockedGate(const char* path) {
    for (;;) {
        int gate = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (gate < 0) return -1;
        struct stat locked, named;
        if (lockWaitingOnSignals(gate, LOCK_EX) != 0 || ::fstat(gate, &locked) != 0) {
            int saved = errno;
            ::close(gate);
            errno = saved;
            return -1;
        }
        if (::stat(path, &named) == 0 && named.st_dev == locked.st_dev && named.st_ino == locked.st_ino) return gate;
        ::close(gate);
    }
}

// The lock that a signal handler gives up; set only while no lock is being
// taken or given up, so that the handler never waits for its own process.
std::atomic<InstanceLock*> lockToRelease{nullptr};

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

InstanceLock::InstanceLock(const std::filesystem::path& folder, std::string_view lockName) {
    std::filesystem::path where = folder.empty() ? runtimeFolder(error_) : folder;
    if (where.empty()) return;
    std::string name = fileNameOf(lockName);
    gatePath_ = (where / (name + ".gate")).string();
    lockPath_ = (where / (name + ".lock")).string();

    // The gate makes the test and the taking one step for all copies that
    // start or end at once; the lock files are removed only behind it.
    FileDescriptor gate(lockedGate(gatePath_.c_str()));
    if (!gate.valid()) {
        error_ = "cannot use the lock files in " + where.string() + ": " + std::strerror(errno);
        return;
    }
    FileDescriptor lock(::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock.valid()) {
        error_ = "cannot use the lock files in " + where.string() + ": " + std::strerror(errno);
        return;
    }
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            error_ = "cannot lock " + lockPath_ + ": " + std::strerror(errno);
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
    gate.close();
    lockToRelease.store(this);
}

InstanceLock::~InstanceLock() {
    // First out of the handler's reach: it would wait for the gate that release() holds.
    InstanceLock* self = this;
    lockToRelease.compare_exchange_strong(self, nullptr);
    release();
}

void InstanceLock::releaseBeforeExit() {
    if (InstanceLock* lock = lockToRelease.exchange(nullptr)) lock->release();
}

// Behind the gate no copy starts; the lock taken alone means that no other
// copy runs, and only then do the files go.
void InstanceLock::release() {
    if (!held_.valid()) return;
    int gate = lockedGate(gatePath_.c_str());
    if (gate < 0) return;
    if (::flock(held_.get(), LOCK_EX | LOCK_NB) == 0) {
        ::unlink(lockPath_.c_str());
        ::unlink(gatePath_.c_str());
    }
    held_.close();
    ::close(gate);
}

}  // namespace velquin::files
