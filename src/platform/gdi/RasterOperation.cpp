/*
 * Applies a raster operation to a run of pixels through a function compiled for its truth table. A
 * table of 256 such functions is built at compile time, and apply makes one indirect call per run,
 * so that no choice is left inside the pixel loop.
 */
#include "RasterOperation.h"

#include <array>
#include <cstring>
#include <utility>

#include "PixelLoops.h"

namespace velquin::gdi {

namespace {

constexpr uint32_t kColorBits = 0x00FFFFFF;

// The operation with truth table T on whole words. The common tables get
// their short form; every other table is the sum of its minterms, which the
// compiler folds because T is a constant.
template <uint8_t T>
inline uint32_t evaluate(uint32_t p, uint32_t s, uint32_t d) {
    // Bit 4p + 2s + d of T is the result for those input bits. 0x88 has bits 7 and 3 set, where s
    // and d are both 1, hence s & d. Forms whose complement could set the top byte are masked.
    if constexpr (T == 0x00)
        return 0;
    else if constexpr (T == 0xFF)
        return kColorBits;
    else if constexpr (T == 0xCC)
        return s;
    else if constexpr (T == 0x88)
        return s & d;
    else if constexpr (T == 0x66)
        return s ^ d;
    else if constexpr (T == 0xEE)
        return s | d;
    else if constexpr (T == 0xC0)
        return s & p;
    else if constexpr (T == 0xF0)
        return p;
    else if constexpr (T == 0x5A)
        return p ^ d;
    else if constexpr (T == 0x55)
        return ~d & kColorBits;
    else if constexpr (T == 0x33)
        return ~s & kColorBits;
    else if constexpr (T == 0x44)
        return s & ~d;
    else if constexpr (T == 0x11)
        return ~(s | d) & kColorBits;
    else if constexpr (T == 0xBB)
        return (~s | d) & kColorBits;
    else {
        // One term for each set bit of T. 0x22 has bits 5 and 1: (p & ~s & d) | (~p & ~s & d),
        // which is ~s & d.
        uint32_t result = 0;
        [&]<size_t... I>(std::index_sequence<I...>) {
            ((result |= ((T >> I) & 1) ? ((I & 4 ? p : ~p) & (I & 2 ? s : ~s) & (I & 1 ? d : ~d)) : 0), ...);
        }
        (std::make_index_sequence<8>{});
        return result & kColorBits;
    }
}

using RowFunction = void (*)(uint32_t* __restrict, const uint32_t* __restrict, size_t, uint32_t);

template <uint8_t T>
void applyRow(uint32_t* __restrict destination, const uint32_t* __restrict source, size_t n, uint32_t pattern) {
    // Compares the half of the table where s is 1 with the half where it is 0. For 0xF0 both give
    // 0x30, so source is never read and may be null.
    constexpr bool usesSource = ((T & 0xCC) >> 2) != (T & 0x33);
    if constexpr (T == 0xCC) {
        std::memcpy(destination, source, n * sizeof(uint32_t));
    } else {
        // Blocks of a fixed size become vector instructions.
        auto at = [&](size_t i) {
            if constexpr (usesSource)
                destination[i] = evaluate<T>(pattern, source[i], destination[i]);
            else
                destination[i] = evaluate<T>(pattern, 0, destination[i]);
        };
        size_t i = 0;
        for (; i + kPixelBlock <= n; i += kPixelBlock)
            for (size_t k = 0; k < kPixelBlock; ++k) at(i + k);
        for (; i < n; ++i) at(i);
    }
}

// Entry i must hold the function for table i, as apply indexes with the table itself; an 8-bit
// index cannot leave the array.
constexpr auto kRowFunctions = []<size_t... T>(std::index_sequence<T...>) {
    return std::array<RowFunction, 256>{&applyRow<uint8_t(T)>...};
}
(std::make_index_sequence<256>{});

}  // namespace

void RasterOperation::apply(uint32_t* destination, const uint32_t* source, size_t n, uint32_t pattern) const {
    kRowFunctions[table_](destination, source, n, pattern);
}

}  // namespace velquin::gdi
