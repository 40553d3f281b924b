/*
 * Keeps the settings given for one run in a plain list and answers look-ups by file name, section
 * and key. The constructor, find and replace share one search, entryIn, which scans the list and
 * ignores case. The list gets entries only in the constructor; afterwards replace changes values
 * but adds no keys.
 */
#include "ProfileOverrides.h"

#include "base/CodePage1252.h"

namespace velquin::kernel {

ProfileOverrides::ProfileOverrides(const std::vector<ProfileOverride>& entries) {
    for (const ProfileOverride& given : entries) {
        // A repeated key keeps the first entry's place and spelling and takes the later value, so
        // "Boot/Shell=a" followed by "boot/shell=b" leaves one entry with the value b.
        if (ProfileOverride* known = entry(given.fileName, given.section, given.key)) {
            known->value = given.value;
        } else {
            entries_.push_back(given);
        }
    }
}

namespace {

// For the const and the changing look-up alike.
template <typename Entries>
auto* entryIn(Entries& entries, std::string_view fileName, std::string_view section, std::string_view key) {
    // decltype does not evaluate front(), so an empty list is fine here. The pointer type follows
    // the constness of the list.
    decltype(&entries.front()) found = nullptr;
    for (auto& known : entries) {
        if (cp1252::equalWithoutCase(known.fileName, fileName) && cp1252::equalWithoutCase(known.section, section) &&
            cp1252::equalWithoutCase(known.key, key))
            found = &known;
    }
    return found;
}

}  // namespace

const ProfileOverride* ProfileOverrides::entry(std::string_view fileName, std::string_view section,
                                               std::string_view key) const {
    return entryIn(entries_, fileName, section, key);
}

ProfileOverride* ProfileOverrides::entry(std::string_view fileName, std::string_view section, std::string_view key) {
    return entryIn(entries_, fileName, section, key);
}

std::optional<std::string> ProfileOverrides::find(std::string_view fileName, std::string_view section,
                                                  std::string_view key) const {
    const ProfileOverride* known = entry(fileName, section, key);
    if (!known) return std::nullopt;
    return known->value;
}

bool ProfileOverrides::replace(std::string_view fileName, std::string_view section, std::string_view key,
                               std::string_view value) {
    ProfileOverride* known = entry(fileName, section, key);
    // Adding an entry here would turn an ordinary setting into one for this run alone and keep it
    // out of the file.
    if (!known) return false;
    known->value = std::string(value);
    return true;
}

}  // namespace velquin::kernel
