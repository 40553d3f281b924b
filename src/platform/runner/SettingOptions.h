// The program's settings that the command line can give for one run, as a
// screen-saver daemon's settings program passes them: each names a key of
// the program's settings file, which the profile operations then answer
// with the given value instead of the file's, for that run only.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kernel/ProfileOverrides.h"

namespace velquin::runner {

// A word that stands for a value, e.g. an intro's name.
struct SettingName {
    std::string_view name;
    int value;
    std::string_view label;  // what a person reads for it
};

struct SettingOption {
    std::string_view name;       // the option without its "--"
    std::string_view valueHint;  // for --help: MS, N, NAME
    std::string_view fileName;
    std::string_view section;
    std::string_view key;
    // The whole numbers taken, as the configuration dialog limits them; none
    // when minimum > maximum.
    int minimum;
    int maximum;
    std::span<const SettingName> names;
    std::string_view meaning;  // for --help
};

std::span<const SettingOption> settingOptions();
const SettingOption* findSettingOption(std::string_view name);

// The override for the given text, or nullopt when the option does not take it.
std::optional<kernel::ProfileOverride> settingOverride(const SettingOption& option, std::string_view text);
// What the option takes, for an error message.
std::string settingExpectation(const SettingOption& option);

}  // namespace velquin::runner
