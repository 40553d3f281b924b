#include "ColumnGather.h"

#include <algorithm>

namespace velquin::gdi {

namespace {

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
        last_[i] = first[i] + count[i] - 1;
        largestCount_ = std::max(largestCount_, count[i]);
        sourceEnd = std::max(sourceEnd, first[i] + count[i]);
    }
    kernel_ = InstructionSet::Portable;
    if (largestCount_ > 2 || size_ == 0) return;
    const GatherMap map{first_.data(), last_.data(), size_, sourceEnd, firstColumn};
    instructions = std::min(instructions, fastestInstructionSet());
    if (instructions >= InstructionSet::Avx512 && avx512_.build(map)) kernel_ = InstructionSet::Avx512;
    else if (instructions >= InstructionSet::Avx2 && avx2_.build(map)) kernel_ = InstructionSet::Avx2;
}

void ColumnGather::gather(const uint32_t* source, const uint32_t* second, uint32_t* out, bool useOr,
                          const uint32_t* upcoming) const {
    switch (kernel_) {
    case InstructionSet::Avx512: avx512_.gather(source, second, out, useOr, upcoming); break;
    case InstructionSet::Avx2: avx2_.gather(source, second, out, useOr, upcoming); break;
    case InstructionSet::Portable:
        if (largestCount_ <= 2) gatherPairs(source, second, out, useOr);
        else gatherRuns(source, second, out, useOr);
        break;
    }
}

namespace {

template <bool UseOr>
void gatherPairsBy(const int* a, const int* b, size_t size, const uint32_t* source, const uint32_t* second,
                   uint32_t* out) {
    if (second) {
        for (size_t i = 0; i < size; ++i)
            out[i] = combine<UseOr>(combine<UseOr>(source[a[i]], source[b[i]]),
                                    combine<UseOr>(second[a[i]], second[b[i]]));
    } else {
        for (size_t i = 0; i < size; ++i) out[i] = combine<UseOr>(source[a[i]], source[b[i]]);
    }
}

template <bool UseOr>
uint32_t combineRun(const uint32_t* run, int count) {
    uint32_t v = run[0];
    for (int k = 1; k < count; ++k) v = combine<UseOr>(v, run[k]);
    return v;
}

}  // namespace

void ColumnGather::gatherPairs(const uint32_t* source, const uint32_t* second, uint32_t* out, bool useOr) const {
    if (useOr) gatherPairsBy<true>(first_.data(), last_.data(), size_, source, second, out);
    else gatherPairsBy<false>(first_.data(), last_.data(), size_, source, second, out);
}

void ColumnGather::gatherRuns(const uint32_t* source, const uint32_t* second, uint32_t* out, bool useOr) const {
    for (size_t i = 0; i < size_; ++i) {
        const int at = first_[i], n = count_[i];
        uint32_t v = useOr ? combineRun<true>(source + at, n) : combineRun<false>(source + at, n);
        if (second) v = useOr ? v | combineRun<true>(second + at, n) : v & combineRun<false>(second + at, n);
        out[i] = v;
    }
}

}  // namespace velquin::gdi
