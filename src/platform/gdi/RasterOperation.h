// Raster operations: the high word of a raster code is a truth table over
// the pattern (the destination DC's brush), the source and the destination.
// On a true-colour screen the table applies bit by bit to every colour byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "windows.h"

namespace velquin::gdi {

class RasterOperation {
public:
    // The truth table's input columns.
    static constexpr uint8_t kPattern = 0xF0;
    static constexpr uint8_t kSource = 0xCC;
    static constexpr uint8_t kDestination = 0xAA;

    explicit constexpr RasterOperation(DWORD code) : table_(uint8_t(code >> 16)) {}

    uint8_t table() const { return table_; }
    bool usesPattern() const { return dependsOn(kPattern, 4); }
    bool usesSource() const { return dependsOn(kSource, 2); }
    bool usesDestination() const { return dependsOn(kDestination, 1); }
    bool isSourceCopy() const { return table_ == kSource; }
    bool leavesDestination() const { return table_ == kDestination; }

    // destination[i] = op(pattern, source[i], destination[i]) for n pixels;
    // source may be null when the operation does not use it. Source and
    // destination must not overlap.
    void apply(uint32_t* destination, const uint32_t* source, size_t n, uint32_t pattern) const;

private:
    // The table depends on an input when flipping that input changes it.
    constexpr bool dependsOn(uint8_t column, int shift) const {
        return ((table_ & column) >> shift) != (table_ & uint8_t(~column));
    }

    uint8_t table_;
};

}  // namespace velquin::gdi
