// The settings files of the profile operations: where a file lives, reading
// it fresh on every call, and replacing it whole and atomically on a write,
// so that no crash or full disk leaves a half-written file behind.
//
// What a write never does: replace anything but a regular file (a link is
// followed to the end of its chain, and a device, FIFO or folder there makes
// the write fail), replace a file that the process may not write or one
// whose owner and group the new file cannot keep, or lose another program's
// change made at the same time (the folder is locked from the read to the
// rename). A file larger than kMaximumBytes is neither read nor written.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <string_view>

#include "ProfileFile.h"
#include "ProfileOverrides.h"
#include "files/WriteFailure.h"
#include "windows.h"

namespace velquin::files {
struct RegularFileRead;
}

namespace velquin::kernel {

class ProfileStore {
public:
    // The platform's own settings files stayed far below this.
    static constexpr size_t kMaximumBytes = size_t(1) << 20;

    // A file named without a directory lives in settingsDir, which is made
    // when it is first written to. The overrides answer for their keys in
    // place of the files, and writes of those keys go to them alone.
    explicit ProfileStore(std::filesystem::path settingsDir, ProfileOverrides overrides = {});

    std::filesystem::path pathOf(std::string_view fileName) const;

    // The value as 16 bits, or the default when the file, section or key is
    // missing, or the file cannot be read.
    UINT readInt(std::string_view section, std::string_view key, short defaultValue, std::string_view fileName) const;
    // The value, or nullopt when the file, section or key is missing.
    std::optional<std::string> readString(std::string_view section, std::string_view key,
                                          std::string_view fileName) const;

    // A null key removes the section, a null value the key. False when the
    // file could not be replaced; it is then as it was, and lastWriteFailure
    // says why. A value reads back as written (see ProfileFile::lineText);
    // one with a line end is refused.
    bool write(std::string_view section, const std::optional<std::string_view>& key,
               const std::optional<std::string_view>& value, std::string_view fileName);

    // The platform's conversion: leading blanks, one sign, decimal digits up
    // to the first other character, modulo 2^16.
    static UINT parseInt(std::string_view text);

    // The reason of the last write that failed; a write that succeeds leaves it.
    files::WriteFailure lastWriteFailure() const { return lastWriteFailure_; }
    // The run's last write failed: what the program last meant to keep is not kept.
    bool lastWriteFailed() const { return lastWriteFailed_; }

private:
    bool tryWrite(std::string_view section, const std::optional<std::string_view>& key,
                  const std::optional<std::string_view>& value, std::string_view fileName);
    std::optional<ProfileFile> load(std::string_view fileName) const;
    bool writeLocked(const std::filesystem::path& named, const std::filesystem::path& file, std::string_view section,
                     const std::optional<std::string_view>& key, const std::optional<std::string_view>& value);
    bool mayReplace(const std::filesystem::path& named, const files::RegularFileRead& current);
    // What standard error has said about a file: each once a run, so that
    // the seven writes of one dialog that all fail make one line.
    enum class Problem { Unusable, WriteFailed, OtherNames };
    void reportOnce(const std::filesystem::path& file, Problem kind, const std::string& problem) const;
    void reportUnusable(const std::filesystem::path& file, const files::RegularFileRead& read) const;
    // Reports the failed write once and keeps its reason for the program.
    bool failWrite(const std::filesystem::path& file, files::WriteFailure failure, const std::string& problem);

    std::filesystem::path settingsDir_;
    ProfileOverrides overrides_;
    mutable std::set<std::pair<std::string, Problem>> reported_;
    files::WriteFailure lastWriteFailure_ = files::WriteFailure::None;
    bool lastWriteFailed_ = false;
};

}  // namespace velquin::kernel
