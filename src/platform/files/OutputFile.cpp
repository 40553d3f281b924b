/*
 * Keeps the first failure of an open, write and close sequence, so that later steps report failure
 * too and the message still names the original cause.
 */
#include "OutputFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace velquin::files {

bool OutputFile::open(const std::filesystem::path& file) {
    file_ = file;
    error_.clear();
    fd_ = FileDescriptor(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0600));
    return fd_.valid() || fail(errno);
}

bool OutputFile::write(std::string_view bytes) {
    if (failed()) return false;
    return fd_.writeAll(bytes) || fail(errno);
}

bool OutputFile::close() {
    // After a failed open there is nothing to close, but the failure is still reported.
    if (!fd_.valid()) return !failed();
    bool closed = fd_.close();
    return (closed || fail(errno)) && !failed();
}

bool OutputFile::fail(int error) {
    if (error_.empty()) error_ = "cannot write " + file_.string() + ": " + std::strerror(error);
    return false;
}

bool writeOutputFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    OutputFile output;
    bool written = output.open(file) && output.write(bytes);
    // close() stands first, since after a failed write && would skip it.
    written = output.close() && written;
    if (!written) error = output.error();
    return written;
}

}  // namespace velquin::files
