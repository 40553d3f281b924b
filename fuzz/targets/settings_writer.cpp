// A change to a settings file of any bytes: the value written reads back,
// blanks and quotes around it too, and every byte of the file outside the
// one line changed stays as it was.
// Input: OPERATION SECTION NUL KEY NUL VALUE NUL FILE, where OPERATION is a
// byte: 0 mod 3 sets the value, 1 removes the key, 2 the section.
#include <algorithm>

#include "FuzzTarget.h"
#include "kernel/ProfileFile.h"

using namespace velquin;

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool hasLineEnd(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool trimmed(std::string_view text) { return text.empty() || (!isBlank(text.front()) && !isBlank(text.back())); }

// Names that a file can hold as they are (one line each, no blanks around
// them, nothing that the reader takes for something else), and any value
// but one with a line end: the writer quotes what the reader would change.
bool storable(std::string_view section, std::string_view key, std::string_view value) {
    return !section.empty() && trimmed(section) && !hasLineEnd(section) &&
           section.find(']') == std::string_view::npos && !key.empty() && trimmed(key) && !hasLineEnd(key) &&
           key.find('=') == std::string_view::npos && key.front() != ';' && key.front() != '[' && !hasLineEnd(value);
}

// What differs between two texts once their common start and end are set aside.
std::pair<std::string_view, std::string_view> difference(std::string_view before, std::string_view after) {
    size_t start = std::mismatch(before.begin(), before.end(), after.begin(), after.end()).first - before.begin();
    size_t limit = std::min(before.size(), after.size()) - start;
    size_t end = 0;
    while (end < limit && before[before.size() - 1 - end] == after[after.size() - 1 - end]) ++end;
    return {before.substr(start, before.size() - start - end), after.substr(start, after.size() - start - end)};
}

}  // namespace

VELQUIN_FUZZ_TARGET(settings_writer) {
    if (size == 0) return;
    int operation = data[0] % 3;
    std::string_view input = fuzz::asText(data + 1, size - 1);
    std::string_view section = fuzz::takeField(input);
    std::string_view key = fuzz::takeField(input);
    std::string_view value = fuzz::takeField(input);

    kernel::ProfileFile file = kernel::ProfileFile::parse(input);
    if (operation == 0) {
        if (!storable(section, key, value)) return;
        file.setValue(section, key, value);
        FUZZ_CHECK(file.value(section, key) == std::string(value));
    } else if (operation == 1) {
        file.removeKey(section, key);
    } else {
        file.removeSection(section);
    }
    std::string after = file.bytes();
    auto [removed, added] = difference(input, after);
    // Setting a value rewrites part of one line at most; a removal takes
    // bytes away and adds none.
    if (operation == 0)
        FUZZ_CHECK(!hasLineEnd(removed));
    else
        FUZZ_CHECK(added.empty());
    FUZZ_CHECK(kernel::ProfileFile::parse(after).bytes() == after);
}
