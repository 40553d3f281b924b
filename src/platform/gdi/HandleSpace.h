// The 16-bit handle values that GDI hands out for its DCs and objects. A
// value is not given again while it is in use, and freed values come back
// only after the counter has gone round, so that a stale handle is caught as
// unknown instead of reaching a newer object.
#pragma once

#include <cassert>
#include <unordered_set>

#include "windows.h"

namespace velquin::gdi {

class HandleSpace {
public:
    // Values below kFirst are kept for the stock objects.
    static constexpr WORD kFirst = 0x0100;

    // 0 when every value is taken.
    WORD allocate() {
        if (used_.size() >= size_t(0x10000 - kFirst)) return 0;
        while (used_.count(next_)) advance();
        WORD value = next_;
        used_.insert(value);
        advance();
        return value;
    }
    void release(WORD value) { used_.erase(value); }

private:
    void advance() { next_ = next_ == 0xFFFF ? kFirst : WORD(next_ + 1); }

    std::unordered_set<WORD> used_;
    WORD next_ = kFirst;
};

}  // namespace velquin::gdi
