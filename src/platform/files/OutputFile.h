// A file that a run writes for its user (trace, screenshot, frames). It is
// opened at the path given, never replaced: a device or a pipe stays what it
// is, so that /dev/stdout works and /dev/null is not turned into a file.
// Every failure, the last close included, is kept with the file's name.
//
// A new file is readable by its owner only (0600), as control.ini is: a
// trace holds what the program read from the settings, and a screenshot or
// a frame of a real run shows the user's desktop. A file that is there
// already keeps its permissions.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "FileDescriptor.h"

namespace velquin::files {

class OutputFile {
public:
    OutputFile() = default;

    // Creates or empties the file; false with the reason in error().
    [[nodiscard]] bool open(const std::filesystem::path& file);
    [[nodiscard]] bool write(std::string_view bytes);
    // Ends the file; a late write error shows here.
    [[nodiscard]] bool close();

    bool isOpen() const { return fd_.valid(); }
    bool failed() const { return !error_.empty(); }
    // "cannot write FILE: reason"
    const std::string& error() const { return error_; }

private:
    bool fail(int error);

    std::filesystem::path file_;
    FileDescriptor fd_;
    std::string error_;
};

// Opens, writes and closes: a whole file at once.
[[nodiscard]] bool writeOutputFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace velquin::files
