/*
 * Reads a named file whole into memory after checking its kind and size twice: by path before the
 * open, and on the open descriptor after it, since the path may lead to another file by then. Each
 * outcome travels in a RegularFileRead, and the helpers build the refusals. The read loop is
 * bounded by the limit and not by the reported size.
 */
#include "RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

#include "FileDescriptor.h"

namespace velquin::files {

namespace {

RegularFileRead refused(RegularFileRead::State state, std::string reason) {
    RegularFileRead result;
    result.state = state;
    result.reason = std::move(reason);
    return result;
}

RegularFileRead systemFailure(int error) {
    // ENOTDIR: a part of the path is no folder, so the named file cannot exist either.
    bool missing = error == ENOENT || error == ENOTDIR;
    return refused(missing ? RegularFileRead::State::Missing : RegularFileRead::State::Failed, std::strerror(error));
}

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "a device";
}

RegularFileRead checkKind(const struct stat& status, size_t limit) {
    if (!S_ISREG(status.st_mode))
        return refused(RegularFileRead::State::NotRegular, kindOf(status.st_mode) + ", not a regular file");
    if (uint64_t(status.st_size) > limit)
        return refused(RegularFileRead::State::TooLarge, "larger than " + describeSize(limit));
    // Passed: the state is still the default Failed, so callers test for an empty reason.
    return {};
}

}  // namespace

std::string describeSize(size_t bytes) {
    // Only an exact multiple gets the larger unit: 65536 gives "64 KiB", 1536 stays "1536 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

RegularFileRead readRegularFile(const std::filesystem::path& file, size_t limit) {
    // Looked at before it is opened: opening a device can already do something.
    struct stat status;
    if (::stat(file.c_str(), &status) != 0) return systemFailure(errno);
    if (RegularFileRead bad = checkKind(status, limit); !bad.reason.empty()) return bad;

    // Without blocking, in case a FIFO took the file's place in between.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) return systemFailure(errno);
    if (::fstat(fd.get(), &status) != 0) return systemFailure(errno);
    if (RegularFileRead bad = checkKind(status, limit); !bad.reason.empty()) return bad;

    RegularFileRead result;
    result.status = status;
    // The spare byte leaves room for the read that returns 0: an unchanged file of 100 bytes never
    // makes the buffer of 101 grow.
    result.bytes.resize(size_t(status.st_size) + 1);
    size_t filled = 0;
    // One byte beyond the limit tells a file that grew while it was read.
    while (filled <= limit) {
        // Reached only when the file outgrew its reported size. With a limit of 1000, a full
        // buffer of 601 becomes 1001, not 1202.
        if (filled == result.bytes.size()) result.bytes.resize(std::min(limit + 1, 2 * filled));
        ssize_t n = ::read(fd.get(), result.bytes.data() + filled, result.bytes.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return systemFailure(errno);
        if (n == 0) break;
        filled += size_t(n);
    }
    if (filled > limit) return refused(RegularFileRead::State::TooLarge, "larger than " + describeSize(limit));
    result.bytes.resize(filled);
    result.state = RegularFileRead::State::Read;
    return result;
}

}  // namespace velquin::files
