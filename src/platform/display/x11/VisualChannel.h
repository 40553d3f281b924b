// One colour channel of an X visual: where its bits lie in a pixel, and the
// byte of a 0x00RRGGBB pixel that they stand for, both ways.
#pragma once

#include <bit>
#include <cstdint>

namespace velquin::x11 {

struct VisualChannel {
    unsigned long mask;
    int shift;
    int bits;

    explicit VisualChannel(unsigned long m) : mask(m), shift(m ? std::countr_zero(m) : 0), bits(std::popcount(m)) {}

    uint32_t byteOf(unsigned long pixel) const {
        if (!bits) return 0;
        uint32_t value = uint32_t((pixel & mask) >> shift);
        return bits >= 8 ? value >> (bits - 8) : (value * 255u) / ((1u << bits) - 1u);
    }

    unsigned long bitsOf(uint32_t byte) const {
        unsigned long value = bits >= 8 ? (unsigned long)byte << (bits - 8) : byte >> (8 - bits);
        return (value << shift) & mask;
    }
};

}  // namespace velquin::x11
