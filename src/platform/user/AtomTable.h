// Names turned into numbers from 0xC000 up, without regard to case: the
// platform's one table for registered window messages and class names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "windows.h"

namespace velquin::user {

class AtomTable {
public:
    static constexpr UINT kFirstAtom = 0xC000;

    // The number of the name, added when new; 0 when the table is full or the name empty.
    UINT add(std::string_view name);
    // The number of the name, or 0 when it was never added.
    UINT find(std::string_view name) const;

private:
    static std::string folded(std::string_view name);
    std::vector<std::string> names_;
};

}  // namespace velquin::user
