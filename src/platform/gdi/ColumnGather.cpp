/*
 * Combines source pixels into one row of destination pixels by AND or OR, following a column map
 * made beforehand. build() must come first: it copies the map, measures it and settles on a
 * kernel, and gather() then runs that kernel once a row without changing any state. Maps with at
 * most two source pixels per destination pixel can go to a vector kernel or to the pair kernel
 * here, which copies long unscaled stretches in blocks. Wider maps go through a plain loop over
 * each run.
 */
#include "ColumnGather.h"

#include <algorithm>
#include <cstring>

namespace velquin::gdi {

namespace {

// A template parameter, so that the choice is settled at compile time and not for each pixel.
template <bool UseOr>
inline uint32_t combine(uint32_t a, uint32_t b) {
    return UseOr ? a | b : a & b;
}

}  // namespace

void ColumnGather::build(const std::vector<int>& first, const std::vector<int>& count, int firstColumn,
                         InstructionSet instructions) {
    size_ = first.size();
    first_ = first;
    count_ = count;
    last_.resize(size_);
    largestCount_ = 1;
    int sourceEnd = 0;
    for (size_t i = 0; i < size_; ++i) {
        // With first 7 and count 2 the last source pixel is 8 and the source must reach to 9, one
        // past it.
        last_[i] = first[i] + count[i] - 1;
        largestCount_ = std::max(largestCount_, count[i]);
        sourceEnd = std::max(sourceEnd, first[i] + count[i]);
    }
    kernel_ = InstructionSet::Portable;
    // A wider map stays with gatherRuns(), which needs only first_ and count_, so the run search
    // is left out.
    if (largestCount_ > 2 || size_ == 0) return;
    findRuns();
    const GatherMap map{first_.data(), last_.data(), size_, sourceEnd, firstColumn};
    // A request above what the processor runs is lowered to that.
    instructions = std::min(instructions, fastestInstructionSet());
    // build() may turn a map down: AVX-512 then gives way to AVX2, and AVX2 to the portable kernel
    // set above.
    if (instructions >= InstructionSet::Avx512 && avx512_.build(map))
        kernel_ = InstructionSet::Avx512;
    else if (instructions >= InstructionSet::Avx2 && avx2_.build(map))
        kernel_ = InstructionSet::Avx2;
}

void ColumnGather::findRuns() {
    runs_.clear();
    outsideRuns_.clear();
    for (size_t i = 0; i < size_;) {
        // With counts of 1 and first = 5, 6, 7, 8, 10, end stops at 4: pixels 0 to 3 become a run
        // from source 5. A pixel that combines two sources stops the scan at once, with length 0.
        size_t end = i;
        while (end < size_ && count_[end] == 1 && first_[end] == first_[i] + int(end - i)) ++end;
        if (end - i >= size_t(kShortestRun)) {
            runs_.push_back({int(i), first_[i], int(end - i)});
            i = end;
        } else {
            // Only this one pixel is given up, and the search starts again at the next.
            outsideRuns_.push_back(int(i));
            ++i;
        }
    }
}

void ColumnGather::gather(const uint32_t* source, const uint32_t* second, uint32_t* out, bool useOr,
                          const uint32_t* upcoming) const {
    switch (kernel_) {
        case InstructionSet::Avx512: avx512_.gather(source, second, out, useOr, upcoming); break;
        case InstructionSet::Avx2: avx2_.gather(source, second, out, useOr, upcoming); break;
        case InstructionSet::Portable:
            if (largestCount_ <= 2)
                gatherPairs(source, second, out, useOr);
            else
                gatherRuns(source, second, out, useOr);
            break;
    }
}

namespace {

// Four pixels at a time; the last four end with the run, overlapping the
// ones before, which is why a run is at least four long.
// (Copies of a fixed size, which the compiler makes one vector load and store.)
template <bool UseOr, bool TwoRows>
inline void copyFour(uint32_t* out, const uint32_t* source, const uint32_t* second) {
    uint32_t four[4];
    std::memcpy(four, source, sizeof four);
    if (TwoRows)
        for (int k = 0; k < 4; ++k) four[k] = combine<UseOr>(four[k], second[k]);
    std::memcpy(out, four, sizeof four);
}

template <bool UseOr, bool TwoRows>
void copyRun(uint32_t* out, const uint32_t* source, const uint32_t* second, int length) {
    int at = 0;
    for (; at + 4 <= length; at += 4) copyFour<UseOr, TwoRows>(out + at, source + at, TwoRows ? second + at : nullptr);
    // Length 6 copies pixels 0 to 3, then 2 to 5. Writing 2 and 3 twice gives the same values, as
    // out does not overlap the sources.
    if (at < length)
        copyFour<UseOr, TwoRows>(out + length - 4, source + length - 4, TwoRows ? second + length - 4 : nullptr);
}

template <bool UseOr, bool TwoRows>
void gatherPairsBy(const std::vector<ColumnGather::Run>& runs, const std::vector<int>& outside, const int* a,
                   const int* b, const uint32_t* source, const uint32_t* second, uint32_t* out) {
    for (const ColumnGather::Run& run : runs)
        copyRun<UseOr, TwoRows>(out + run.out, source + run.source, TwoRows ? second + run.source : nullptr,
                                run.length);
    // Where one source pixel is taken, a[i] equals b[i], and combining a value with itself leaves
    // it unchanged, so no branch is needed.
    for (int i : outside) {
        out[i] = combine<UseOr>(source[a[i]], source[b[i]]);
        if (TwoRows) out[i] = combine<UseOr>(out[i], combine<UseOr>(second[a[i]], second[b[i]]));
    }
}

template <bool UseOr>
uint32_t combineRun(const uint32_t* run, int count) {
    // Reads the first pixel untested, so count must be at least 1.
    uint32_t v = run[0];
    for (int k = 1; k < count; ++k) v = combine<UseOr>(v, run[k]);
    return v;
}

}  // namespace

void ColumnGather::gatherPairs(const uint32_t* source, const uint32_t* second, uint32_t* out, bool useOr) const {
    using RowKernel = void (*)(const std::vector<Run>&, const std::vector<int>&, const int*, const int*,
                               const uint32_t*, const uint32_t*, uint32_t*);
    // Indexed by OR, then by whether there is a second row, so both are decided once a row.
    static constexpr RowKernel kernels[2][2] = {{gatherPairsBy<false, false>, gatherPairsBy<false, true>},
                                                {gatherPairsBy<true, false>, gatherPairsBy<true, true>}};
    kernels[useOr][second != nullptr](runs_, outsideRuns_, first_.data(), last_.data(), source, second, out);
}

void ColumnGather::gatherRuns(const uint32_t* source, const uint32_t* second, uint32_t* out, bool useOr) const {
    for (size_t i = 0; i < size_; ++i) {
        const int at = first_[i], n = count_[i];
        uint32_t v = useOr ? combineRun<true>(source + at, n) : combineRun<false>(source + at, n);
        // Combining each row's run first gives the same bits as combining the rows pixel by pixel,
        // since the order of ANDs or of ORs does not matter.
        if (second) v = useOr ? v | combineRun<true>(second + at, n) : v & combineRun<false>(second + at, n);
        out[i] = v;
    }
}

}  // namespace velquin::gdi
