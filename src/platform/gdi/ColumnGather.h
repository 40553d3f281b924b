// The horizontal half of StretchBlt: each destination pixel of a row is the
// AND (or OR) of a run of source pixels. The map is made once a call and run
// on every row, so the row loop does no arithmetic on coordinates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Avx2Gather.h"
#include "Avx512Gather.h"
#include "InstructionSet.h"

namespace velquin::gdi {

class ColumnGather {
public:
    // Destination pixel i combines source pixels first[i] .. first[i] + count[i] - 1,
    // indices counted from the start of the source row handed to gather().
    // firstColumn is the screen column of source index 0: loads then start
    // on whole groups of screen pixels wherever they can. The kernel is the
    // one for instructions where the processor runs it, else the fastest it
    // runs below; every kernel gives the same pixels.
    void build(const std::vector<int>& first, const std::vector<int>& count, int firstColumn = 0,
               InstructionSet instructions = fastestInstructionSet());

    // out[i] for every destination pixel; combine by OR instead of AND.
    // With a second row, the two rows are combined pixel by pixel first, as
    // when two source rows fall on one destination row.
    // The source rows and out must not overlap. upcoming, when known, is the
    // row the next call reads: it is fetched into the cache meanwhile.
    void gather(const uint32_t* source, const uint32_t* second, uint32_t* out, bool useOr,
                const uint32_t* upcoming = nullptr) const;

    // The kernel that gather() runs: a vector one takes only maps where a
    // pixel combines at most two source pixels and blocks stay close.
    InstructionSet kernel() const { return kernel_; }

    // In the portable kernel, destination pixels that take one source pixel
    // each, one after the other: copied a few pixels at a time, where the
    // compiler uses whatever vector instructions every processor has.
    struct Run {
        int out;
        int source;
        int length;  // at least kShortestRun
    };
    static constexpr int kShortestRun = 4;

private:
    void findRuns();
    void gatherPairs(const uint32_t* source, const uint32_t* second, uint32_t* out, bool useOr) const;
    void gatherRuns(const uint32_t* source, const uint32_t* second, uint32_t* out, bool useOr) const;

    size_t size_ = 0;
    std::vector<int> first_;
    std::vector<int> count_;
    std::vector<int> last_;  // the last source pixel of each destination pixel
    int largestCount_ = 1;
    std::vector<Run> runs_;
    std::vector<int> outsideRuns_;  // the destination pixels that no run copies

    InstructionSet kernel_ = InstructionSet::Portable;
    Avx512Gather avx512_;
    Avx2Gather avx2_;
};

}  // namespace velquin::gdi
