/*
 * Turns a folder tree into a map from relative path to a short text, so that two snapshots can be
 * compared with ==. Each entry is examined with lstat and described by its type, and only entries
 * of no special type have their contents read. The device helpers let tests put device nodes into
 * such a folder.
 */
#include "FolderSnapshot.h"

#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "ExecutableRun.h"

namespace velquin::testing {

namespace {

// Big files by length and hash, so that a failure message stays readable.
constexpr size_t kBytesShownWhole = 4096;

// The status must come from lstat, or a link would be described as its target. FIFOs and devices
// are never opened, since reading one could block or have effects.
std::string describeEntry(const std::filesystem::path& entry, const struct stat& status) {
    char numbers[64];
    switch (status.st_mode & S_IFMT) {
        case S_IFLNK: return "link to " + std::filesystem::read_symlink(entry).string();
        case S_IFIFO: return "FIFO";
        case S_IFDIR: return "folder";
        case S_IFSOCK: return "socket";
        case S_IFCHR:
        case S_IFBLK:
            std::snprintf(numbers, sizeof numbers, "device %c %u,%u", S_ISCHR(status.st_mode) ? 'c' : 'b',
                          major(status.st_rdev), minor(status.st_rdev));
            return numbers;
        default: return describeFile(readWholeFile(entry), status.st_mode & 07777);
    }
}

}  // namespace

std::string describeFile(const std::string& bytes, mode_t permissions) {
    char mode[16];
    std::snprintf(mode, sizeof mode, "file %04o ", unsigned(permissions));
    // 4096 bytes are still shown whole, as in "file 0600 [abc]"; from 4097 on, length and hash
    // stand in. std::hash is only sure to repeat within one run of the program, so these texts are
    // not for storing.
    if (bytes.size() <= kBytesShownWhole) return mode + ("[" + bytes + "]");
    return mode + std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
}

FolderSnapshot snapshotFolder(const std::filesystem::path& folder) {
    FolderSnapshot snapshot;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        struct stat status;
        // An entry that is gone again before lstat is left out of the snapshot.
        if (::lstat(entry.path().c_str(), &status) != 0) continue;
        snapshot[entry.path().lexically_relative(folder).string()] = describeEntry(entry.path(), status);
    }
    return snapshot;
}

bool makeCharacterDevice(const std::filesystem::path& node, unsigned major, unsigned minor) {
    // The process's umask still takes bits away from 0666.
    return ::mknod(node.c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0;
}

bool cannotMakeDevices(const char* caseName) {
    if (::geteuid() == 0) return false;
    std::printf("skipped, since only root may make device nodes: %s\n", caseName);
    return true;
}

}  // namespace velquin::testing
