// The column gather's kernel for processors with AVX2, in blocks of 8
// destination pixels. Callers check that the processor has AVX2.
//
// A shrink by a little makes most blocks read their 8 pixels one after the
// other, with a step of one pixel more here and there, and a pixel at each
// step that combines the two. Such a block is the combination of a few
// loads, each shifted by one pixel more, each lane keeping the loads that it
// reads: no shuffle at all, and a plain copy where there is no step. Other
// blocks are permuted from two loads of 8: AVX2 permutes within one register
// only, so each index picks from both loads and a blend keeps the one it
// names. Each kind of block has its own loop, which runs without a branch.
#pragma once

#include <vector>

#include "GatherMap.h"

namespace velquin::gdi {

class Avx2Gather {
public:
    // False where a block's sources spread over more than 16 pixels, or the
    // source row is shorter than 16.
    bool build(const GatherMap& map);
    // As ColumnGather::gather.
    void gather(const uint32_t* source, const uint32_t* second, uint32_t* out, bool useOr,
                const uint32_t* upcoming) const;

    // Where a block reads (the first pixel of its first load) and where it
    // writes, counted from the start of the source and the output.
    struct Placement {
        int32_t source;
        int32_t out;
    };
    struct alignas(32) Lanes {
        int32_t lane[8];
    };
    // Blocks made of loads shifted by 0, 1, ..., shifts - 1 pixels, grouped
    // by which lanes read which load, so that a group's loop keeps its masks
    // in registers: for each load a mask, all ones in the lanes that do not
    // read it.
    static constexpr int kMostShifts = 3;
    struct ShiftGroup {
        int shifts = 0;
        uint32_t key = 0;  // the masks, one bit a lane
        Lanes unread[kMostShifts];
        std::vector<Placement> placements;
    };

    struct Blocks {
        std::vector<Placement> copies;    // blocks of one load
        std::vector<ShiftGroup> shifted;  // of 2 and 3 loads
        // Permuted blocks: each lane's first and last source pixel from the base,
        // the low three bits picking a pixel of a load and the sign bit the upper load.
        std::vector<Placement> permuted;
        std::vector<Lanes> firstIndices;
        std::vector<Lanes> lastIndices;
        size_t tail = 0;  // the pixels of a last block shorter than 8, the last permuted one
    };

private:
    ShiftGroup& groupOf(const GatherMap& map, size_t from, int base, int shifts);

    Blocks blocks_;
};

}  // namespace velquin::gdi
