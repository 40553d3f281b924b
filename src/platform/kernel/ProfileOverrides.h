// Values of settings files that a run is started with: the profile
// operations answer them in place of the file's, and a write of such a key
// changes the run's value and leaves the file alone, so that a setting given
// on the command line lasts one run and is never stored.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquin::kernel {

struct ProfileOverride {
    std::string fileName;  // as the program names it, e.g. "control.ini"
    std::string section;
    std::string key;
    std::string value;
};

class ProfileOverrides {
public:
    ProfileOverrides() = default;
    // A later entry for the same key replaces an earlier one.
    explicit ProfileOverrides(const std::vector<ProfileOverride>& entries);

    bool empty() const { return entries_.empty(); }
    // The run's value of the key, when it has one. File, section and key
    // are matched without regard to case, as the files' own names are.
    std::optional<std::string> find(std::string_view fileName, std::string_view section, std::string_view key) const;
    // Replaces the run's value of the key; false when the key has none, so
    // that the write belongs to the file.
    bool replace(std::string_view fileName, std::string_view section, std::string_view key, std::string_view value);

private:
    ProfileOverride* entry(std::string_view fileName, std::string_view section, std::string_view key);
    const ProfileOverride* entry(std::string_view fileName, std::string_view section, std::string_view key) const;

    std::vector<ProfileOverride> entries_;
};

}  // namespace velquin::kernel
