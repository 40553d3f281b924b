/*
 * Keeps folded names in a list whose positions give the atoms, so entries must not be removed or
 * reordered.
 */
#include "AtomTable.h"

#include <algorithm>

#include "base/CodePage1252.h"

namespace velquin::user {

std::string AtomTable::folded(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) c = char(cp1252::toUpper(uint8_t(c)));
    return upper;
}

UINT AtomTable::find(std::string_view name) const {
    auto it = std::find(names_.begin(), names_.end(), folded(name));
    if (it == names_.end()) return 0;
    return UINT(kFirstAtom + (it - names_.begin()));
}

UINT AtomTable::add(std::string_view name) {
    if (name.empty()) return 0;
    if (UINT existing = find(name)) return existing;
    // Atoms end at 0xFFFF, which leaves room for 0x4000 names from kFirstAtom up.
    if (names_.size() >= 0x10000 - kFirstAtom) return 0;
    names_.push_back(folded(name));
    return UINT(kFirstAtom + names_.size() - 1);
}

}  // namespace velquin::user
