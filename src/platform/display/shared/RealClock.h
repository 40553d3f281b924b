// The real screens' time: milliseconds since the display opened, on the
// machine's steady clock, which no change of the calendar time moves.
#pragma once

#include <chrono>
#include <cstdint>

namespace velquin::shared {

class RealClock {
public:
    uint64_t now() const {
        return uint64_t(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count());
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace velquin::shared
