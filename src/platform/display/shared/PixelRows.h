// A real screen's picture as the shared pieces see it: rows of 0x00RRGGBB
// pixels, pitch pixels apart, wherever the screen keeps them (an X image, a
// Wayland buffer).
#pragma once

#include <cstddef>
#include <cstdint>

namespace velquin::shared {

struct PixelRows {
    uint32_t* pixels = nullptr;
    size_t pitch = 0;

    uint32_t* row(int y) const { return pixels + size_t(y) * pitch; }
};

}  // namespace velquin::shared
