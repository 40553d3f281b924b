// The horizontal half of StretchBlt: each destination pixel of a row is the
// AND (or OR) of a run of source pixels. The map is made once a call and run
// on every row, so the row loop does no arithmetic on coordinates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velquin::gdi {

class ColumnGather {
public:
    // Destination pixel i combines source pixels first[i] .. first[i] + count[i] - 1,
    // indices counted from the start of the source row handed to gather().
    void build(const std::vector<int>& first, const std::vector<int>& count);

    // out[i] for every destination pixel; combine by OR instead of AND.
    // The source row and out must not overlap.
    void gather(const uint32_t* source, uint32_t* out, bool useOr) const;

private:
    void gatherPairs(const uint32_t* source, uint32_t* out, bool useOr) const;
    void gatherRuns(const uint32_t* source, uint32_t* out, bool useOr) const;
    void gatherBlocks(const uint32_t* source, uint32_t* out, bool useOr) const;

    size_t size_ = 0;
    int sourceEnd_ = 0;
    std::vector<int> first_;
    std::vector<int> count_;
    std::vector<int> second_;  // the last source pixel of each destination pixel
    int largestCount_ = 1;

public:
    // Blocks of 16 destination pixels whose sources lie within 32 pixels of
    // the block's first source: two vector loads and two permutes a block.
    struct Block {
        uint32_t firstIndex[16];
        uint32_t secondIndex[16];
        int base;
        uint16_t lowMask;   // the lanes of the two loads that lie inside the source row
        uint16_t highMask;
    };

private:
    std::vector<Block> blocks_;
    bool useBlocks_ = false;
};

}  // namespace velquin::gdi
