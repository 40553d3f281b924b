/*
 * Turns a setting given as text into an override of one key in the program's settings file. A
 * caller looks the option up by name in a constant table, then hands it and the text to the
 * conversion, which yields nullopt for text the option does not take. The range and names in the
 * same table row also supply the wording of what is accepted, so the check and the message agree.
 * Nothing here keeps state or writes a file.
 */
#include "SettingOptions.h"

#include <array>
#include <charconv>

namespace velquin::runner {

namespace {

// The program's file and sections, as its string table and fixed texts name them.
constexpr std::string_view kFile = "control.ini";
constexpr std::string_view kOwnSection = "Screen Saver.Velquin Zar4 Olv";
constexpr std::string_view kCollectionSection = "Screen Saver.Velquin";

// introType: 0 to 12 the effects in the program's order; -1 a random one,
// -2 black at once, -3 no intro.
constexpr std::array kIntros = {
    SettingName{"ring", 0, "A closing ring"},
    SettingName{"rings", 1, "Closing rings, 32 pixels apart"},
    SettingName{"squares", 2, "Black squares"},
    SettingName{"slide-down", 3, "Slide down"},
    SettingName{"slide-up", 4, "Slide up"},
    SettingName{"slide-right", 5, "Slide right"},
    SettingName{"slide-left", 6, "Slide left"},
    SettingName{"blocks", 7, "Blocks copied"},
    SettingName{"blocks-and", 8, "Blocks combined by AND"},
    SettingName{"blocks-xor", 9, "Blocks combined by XOR"},
    SettingName{"blocks-brush", 10, "Blocks mixed with the brush"},
    SettingName{"zoom-out", 11, "Zoom out"},
    SettingName{"melt", 12, "Melt"},
    SettingName{"random", -1, "A random one"},
    SettingName{"black", -2, "Black at once"},
    SettingName{"none", -3, "None: the polygons over the desktop"},
};

// The intro's range of 1 to 0 is empty, so no number passes and its value must be given by name.
constexpr std::array kOptions = {
    SettingOption{
        "interval", "MS", kFile, kOwnSection, "Speed", 0, 65535, {}, "milliseconds between two steps (0 to 65535)"},
    SettingOption{"lines", "N", kFile, kOwnSection, "usedLines", 1, 32, {}, "polygons in the trail (1 to 32)"},
    SettingOption{
        "velocity-x", "N", kFile, kOwnSection, "xVelocity", 1, 25, {}, "the polygons' speed across (1 to 25)"},
    SettingOption{"velocity-y", "N", kFile, kOwnSection, "yVelocity", 1, 25, {}, "the polygons' speed down (1 to 25)"},
    SettingOption{"intro", "NAME", kFile, kCollectionSection, "introType", 1, 0, kIntros,
                  "the intro: an effect's name, random, black or none"},
};

// The whole text must be the number: "12x" stops short of the end, and a leading blank or plus
// sign, or a value too big for int, fails as well.
std::optional<int> wholeNumber(std::string_view text, int minimum, int maximum) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < minimum || value > maximum) return std::nullopt;
    return value;
}

}  // namespace

std::span<const SettingOption> settingOptions() { return kOptions; }

const SettingOption* findSettingOption(std::string_view name) {
    for (const SettingOption& option : kOptions)
        if (option.name == name) return &option;
    return nullptr;
}

// For the intro, "melt" is no number but matches a name and becomes "12", while "12" itself lies
// outside 1 to 0, matches no name and yields nullopt.
std::optional<kernel::ProfileOverride> settingOverride(const SettingOption& option, std::string_view text) {
    std::optional<int> value = wholeNumber(text, option.minimum, option.maximum);
    for (const SettingName& named : option.names)
        if (named.name == text) value = named.value;
    if (!value) return std::nullopt;
    return kernel::ProfileOverride{std::string(option.fileName), std::string(option.section), std::string(option.key),
                                   std::to_string(*value)};
}

std::string settingExpectation(const SettingOption& option) {
    std::string text;
    if (option.minimum <= option.maximum)
        text = "a whole number from " + std::to_string(option.minimum) + " to " + std::to_string(option.maximum);
    // The comma is left out while the text is empty, so the intro's list starts with "ring,
    // rings".
    for (const SettingName& named : option.names) text += (text.empty() ? "" : ", ") + std::string(named.name);
    return text;
}

}  // namespace velquin::runner
