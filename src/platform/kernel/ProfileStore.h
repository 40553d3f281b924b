// The settings files of the profile operations: where a file lives, reading
// it fresh on every call, and replacing it whole and atomically on a write,
// so that no crash or full disk leaves a half-written file behind.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ProfileFile.h"
#include "windows.h"

namespace velquin::kernel {

class ProfileStore {
public:
    // A file named without a directory lives in settingsDir, which is made
    // when it is first written to.
    explicit ProfileStore(std::filesystem::path settingsDir);

    std::filesystem::path pathOf(std::string_view fileName) const;

    // The value as 16 bits, or the default when the file, section or key is missing.
    UINT readInt(std::string_view section, std::string_view key, short defaultValue,
                 std::string_view fileName) const;
    // The value, or nullopt when the file, section or key is missing.
    std::optional<std::string> readString(std::string_view section, std::string_view key,
                                          std::string_view fileName) const;

    // A null key removes the section, a null value the key. False when the
    // file could not be replaced; it is then as it was.
    bool write(std::string_view section, const std::optional<std::string_view>& key,
               const std::optional<std::string_view>& value, std::string_view fileName);

    // The platform's conversion: leading blanks, one sign, decimal digits up
    // to the first other character, modulo 2^16.
    static UINT parseInt(std::string_view text);

private:
    enum class ReadState { Missing, Unreadable, Read };
    struct ReadResult {
        ReadState state;
        std::string bytes;
    };
    static ReadResult readBytes(const std::filesystem::path& path);
    std::optional<ProfileFile> load(std::string_view fileName) const;
    static bool replaceFile(const std::filesystem::path& path, const std::string& bytes);

    std::filesystem::path settingsDir_;
};

}  // namespace velquin::kernel
