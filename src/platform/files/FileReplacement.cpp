/*
 * Replaces a file whole, so that its name leads to either the old contents or the complete new
 * ones. replaceFile() writes a temporary in the same folder, which keeps the rename within one
 * directory, syncs it and renames it over the target. The helpers that build and recognise
 * temporary names must agree, because removeStaleTemporaries() deletes by that pattern what an
 * interrupted run left.
 */
#include "FileReplacement.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "FileDescriptor.h"

namespace velquin::files {

namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";

std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

// ".control.ini.<pid>-<n>.tmp"
std::string temporaryPrefix(const std::filesystem::path& file) { return "." + file.filename().string() + "."; }

std::string temporaryName(const std::filesystem::path& file) {
    // The pid separates processes and the counter separates calls within one; it is atomic so that
    // threads can share it.
    static std::atomic<unsigned> counter{0};
    return temporaryPrefix(file) + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
           std::string(kTemporarySuffix);
}

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool isTemporaryOf(std::string_view name, const std::string& prefix) {
    if (!name.starts_with(prefix) || !name.ends_with(kTemporarySuffix)) return false;
    name.remove_prefix(prefix.size());
    name.remove_suffix(kTemporarySuffix.size());
    // Of .control.ini.812-3.tmp, 812-3 is left here. A second dash fails, since everything after
    // the first must be digits.
    size_t dash = name.find('-');
    return dash != std::string_view::npos && allDigits(name.substr(0, dash)) && allDigits(name.substr(dash + 1));
}

std::string reason(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// The new file takes the old one's owner and group before its permissions,
// since a change of owner clears the set-id bits.
bool takeOwnerAndMode(int fd, const struct stat& existing, std::string& error, int& errorNumber) {
    struct stat made;
    bool ok = ::fstat(fd, &made) == 0;
    if (!ok) error = reason("cannot look at the new file", errno);
    if (ok && (made.st_uid != existing.st_uid || made.st_gid != existing.st_gid) &&
        ::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
        error = reason("the new file cannot keep the owner and group of the old one", errno);
        ok = false;
    }
    // The mask drops the file type: 0100644 becomes 0644.
    if (ok && ::fchmod(fd, existing.st_mode & 07777) != 0) {
        error = reason("the new file cannot keep the permissions of the old one", errno);
        ok = false;
    }
    if (!ok) errorNumber = errno;
    return ok;
}

}  // namespace

bool replaceFile(const std::filesystem::path& file, std::string_view bytes, const struct stat* existing,
                 std::string& error, int& errorNumber) {
    std::filesystem::path folder = folderOf(file);
    std::filesystem::path temporary;
    FileDescriptor fd;
    for (int attempt = 0; attempt < 8 && !fd.valid(); ++attempt) {
        temporary = folder / temporaryName(file);
        // O_EXCL refuses a name that exists, and the next attempt takes a new counter value; any
        // other error ends the loop.
        fd = FileDescriptor(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600));
        if (!fd.valid() && errno != EEXIST) break;
    }
    if (!fd.valid()) {
        errorNumber = errno;
        error = reason("cannot make a temporary file in " + folder.string(), errno);
        return false;
    }
    // Comes before the bytes are written; fd stays writable even if the mode taken over is
    // read-only.
    bool ok = !existing || takeOwnerAndMode(fd.get(), *existing, error, errorNumber);
    // Synced before the rename, or a crash could leave the name on a file whose data never reached
    // the disk.
    if (ok && !(fd.writeAll(bytes) && ::fsync(fd.get()) == 0)) {
        errorNumber = errno;
        error = reason("cannot write " + temporary.string(), errno);
        ok = false;
    }
    // close() stands first in the test so that it runs after a failure too, while the first error
    // is kept.
    if (!fd.close() && ok) {
        errorNumber = errno;
        error = reason("cannot write " + temporary.string(), errno);
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
        errorNumber = errno;
        error = reason("cannot rename " + temporary.string() + " to " + file.string(), errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself lasts only once the folder is on disk too.
    FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The result is not reported, as the new file already has its name.
    if (folderFd.valid()) ::fsync(folderFd.get());
    return true;
}

void removeStaleTemporaries(const std::filesystem::path& file) {
    std::filesystem::path folder = folderOf(file);
    std::string prefix = temporaryPrefix(file);
    std::error_code failure;
    // Errors go to failure instead of being thrown: a folder that cannot be read ends the loop
    // quietly.
    for (std::filesystem::directory_iterator entry(folder, failure), end; !failure && entry != end;
         entry.increment(failure)) {
        std::string name = entry->path().filename().string();
        if (isTemporaryOf(name, prefix)) ::unlink((folder / name).c_str());
    }
}

}  // namespace velquin::files
