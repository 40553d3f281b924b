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
    // The vector kernel where the processor has it; the portable one always
    // exists, and tests compare the two.
    enum class Kernel { Fastest, Portable };

    // Destination pixel i combines source pixels first[i] .. first[i] + count[i] - 1,
    // indices counted from the start of the source row handed to gather().
    // firstColumn is the screen column of source index 0: loads then start
    // on whole groups of 16 screen pixels wherever they can.
    void build(const std::vector<int>& first, const std::vector<int>& count, int firstColumn = 0,
               Kernel kernel = Kernel::Fastest);

    // out[i] for every destination pixel; combine by OR instead of AND.
    // With a second row, the two rows are combined pixel by pixel first, as
    // when two source rows fall on one destination row.
    // The source rows and out must not overlap. upcoming, when known, is the
    // row the next call reads: it is fetched into the cache meanwhile.
    void gather(const uint32_t* source, const uint32_t* second, uint32_t* out, bool useOr,
                const uint32_t* upcoming = nullptr) const;

    // Blocks of 16 destination pixels whose sources lie within 32 pixels of
    // the block's base: two vector loads and two permutes a block. A pixel
    // combines at most two neighbours, the first and the last of its sources.
    struct Block {
        int32_t base;
        uint16_t lowMask;    // the lanes of the two loads that lie inside the source row
        uint16_t highMask;
        uint16_t sources[16];  // each lane's first source pixel, and in the high byte its last
    };

private:
    void gatherPairs(const uint32_t* source, const uint32_t* second, uint32_t* out, bool useOr) const;
    void gatherRuns(const uint32_t* source, const uint32_t* second, uint32_t* out, bool useOr) const;
    void gatherBlocks(const uint32_t* source, const uint32_t* second, uint32_t* out, bool useOr,
                      const uint32_t* upcoming) const;
    bool buildBlocks(int firstColumn);

    size_t size_ = 0;
    int sourceEnd_ = 0;
    std::vector<int> first_;
    std::vector<int> count_;
    std::vector<int> second_;  // the last source pixel of each destination pixel
    int largestCount_ = 1;

    std::vector<Block> blocks_;
    size_t wholeBlocks_ = 0;  // the leading blocks with 16 lanes whose loads need no mask
    bool useBlocks_ = false;
};

}  // namespace velquin::gdi
