// The innermost loops over runs of pixels. They are written in blocks of a
// fixed size so that the compiler turns each block into vector instructions
// at the optimisation level the project builds with.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace velquin::gdi {

constexpr size_t kPixelBlock = 16;

inline void fillPixels(uint32_t* to, size_t n, uint32_t color) {
#if defined(__x86_64__) && defined(__GNUC__)
    // Long runs: the string store, which writes whole cache lines without
    // reading them first, as memset does.
    if (n >= 512) {
        asm volatile("rep stosl" : "+D"(to), "+c"(n) : "a"(color) : "memory");
        return;
    }
#endif
    size_t i = 0;
    for (; i + kPixelBlock <= n; i += kPixelBlock)
        for (size_t k = 0; k < kPixelBlock; ++k) to[i + k] = color;
    for (; i < n; ++i) to[i] = color;
}

// into[i] = into[i] AND from[i], or OR.
inline void combinePixels(uint32_t* __restrict into, const uint32_t* __restrict from, size_t n, bool useOr) {
    size_t i = 0;
    if (useOr) {
        for (; i + kPixelBlock <= n; i += kPixelBlock)
            for (size_t k = 0; k < kPixelBlock; ++k) into[i + k] |= from[i + k];
        for (; i < n; ++i) into[i] |= from[i];
    } else {
        for (; i + kPixelBlock <= n; i += kPixelBlock)
            for (size_t k = 0; k < kPixelBlock; ++k) into[i + k] &= from[i + k];
        for (; i < n; ++i) into[i] &= from[i];
    }
}

}  // namespace velquin::gdi
