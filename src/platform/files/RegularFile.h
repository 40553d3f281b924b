// Reading a file that a user names (settings, input scripts, pictures):
// only a regular file is read, and only up to a limit, so that a FIFO, a
// device or a huge sparse file can neither hang a run nor fill its memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace velquin::files {

struct RegularFileRead {
    enum class State {
        Read,
        Missing,     // no such file (or a folder on the way is missing)
        NotRegular,  // a device, FIFO, socket or folder: never opened for reading
        TooLarge,    // more bytes than the limit
        Failed,      // the system refused; reason says why
    };
    State state = State::Failed;
    std::string bytes;  // the whole file when Read
    // For every state but Read, to follow "FILE: ": the system's reason
    // ("No such file or directory") or our own ("a FIFO, not a regular file").
    std::string reason;
    struct stat status {};  // of the file read, when Read
    bool read() const { return state == State::Read; }
};

// Follows symbolic links, as opening the file does.
[[nodiscard]] RegularFileRead readRegularFile(const std::filesystem::path& file, size_t limit);

// "64 KiB", "1 MiB": how the limits read in messages.
std::string describeSize(size_t bytes);

}  // namespace velquin::files
