#include "ColumnGather.h"

#include <algorithm>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VELQUIN_GATHER_AVX512 1
#endif

namespace velquin::gdi {

namespace {

#ifdef VELQUIN_GATHER_AVX512
bool hasAvx512() {
    static const bool supported = __builtin_cpu_supports("avx512f");
    return supported;
}
#endif

}  // namespace

void ColumnGather::build(const std::vector<int>& first, const std::vector<int>& count) {
    size_ = first.size();
    first_ = first;
    count_ = count;
    second_.resize(size_);
    largestCount_ = 1;
    sourceEnd_ = 0;
    for (size_t i = 0; i < size_; ++i) {
        second_[i] = first[i] + count[i] - 1;
        largestCount_ = std::max(largestCount_, count[i]);
        sourceEnd_ = std::max(sourceEnd_, first[i] + count[i]);
    }
    useBlocks_ = false;
#ifdef VELQUIN_GATHER_AVX512
    if (!hasAvx512() || largestCount_ > 2) return;
    blocks_.resize((size_ + 15) / 16);
    for (size_t b = 0; b < blocks_.size(); ++b) {
        Block& block = blocks_[b];
        const size_t from = b * 16, to = std::min(size_, from + 16);
        block.base = first[from];
        for (size_t i = from; i < to; ++i) block.base = std::min(block.base, first[i]);
        for (size_t i = from; i < from + 16; ++i) {
            const size_t at = std::min(i, to - 1);  // the lanes past the end repeat the last pixel
            const int a = first[at] - block.base, z = second_[at] - block.base;
            if (a < 0 || z >= 32) return;  // a mirrored or steep map: no blocks
            block.firstIndex[i - from] = uint32_t(a);
            block.secondIndex[i - from] = uint32_t(z);
        }
        const int available = std::min(32, sourceEnd_ - block.base);
        block.lowMask = available >= 16 ? 0xFFFF : uint16_t((1u << available) - 1);
        block.highMask = available >= 32 ? 0xFFFF : available > 16 ? uint16_t((1u << (available - 16)) - 1) : 0;
    }
    useBlocks_ = true;
#endif
}

void ColumnGather::gather(const uint32_t* source, uint32_t* out, bool useOr) const {
    if (useBlocks_) gatherBlocks(source, out, useOr);
    else if (largestCount_ <= 2) gatherPairs(source, out, useOr);
    else gatherRuns(source, out, useOr);
}

void ColumnGather::gatherPairs(const uint32_t* source, uint32_t* out, bool useOr) const {
    const int* a = first_.data();
    const int* b = second_.data();
    if (useOr)
        for (size_t i = 0; i < size_; ++i) out[i] = source[a[i]] | source[b[i]];
    else
        for (size_t i = 0; i < size_; ++i) out[i] = source[a[i]] & source[b[i]];
}

void ColumnGather::gatherRuns(const uint32_t* source, uint32_t* out, bool useOr) const {
    for (size_t i = 0; i < size_; ++i) {
        const uint32_t* run = source + first_[i];
        uint32_t v = run[0];
        for (int k = 1; k < count_[i]; ++k) v = useOr ? v | run[k] : v & run[k];
        out[i] = v;
    }
}

#ifdef VELQUIN_GATHER_AVX512
template <bool UseOr, typename Block>
__attribute__((target("avx512f"))) void gatherBlocksBy(const Block* blocks, size_t blockCount, size_t size,
                                                       const uint32_t* source, uint32_t* out) {
    const size_t whole = size / 16;
    for (size_t b = 0; b < blockCount; ++b) {
        const Block& block = blocks[b];
        // Loads stay inside the source row: lanes past its end are masked off.
        const __m512i lower = _mm512_maskz_loadu_epi32(block.lowMask, source + block.base);
        const __m512i upper = _mm512_maskz_loadu_epi32(block.highMask, source + block.base + 16);
        const __m512i a = _mm512_permutex2var_epi32(lower, _mm512_loadu_si512(block.firstIndex), upper);
        const __m512i z = _mm512_permutex2var_epi32(lower, _mm512_loadu_si512(block.secondIndex), upper);
        const __m512i value = UseOr ? _mm512_or_si512(a, z) : _mm512_and_si512(a, z);
        if (b < whole) _mm512_storeu_si512(out + b * 16, value);
        else _mm512_mask_storeu_epi32(out + b * 16, __mmask16((1u << (size - whole * 16)) - 1), value);
    }
}

void ColumnGather::gatherBlocks(const uint32_t* source, uint32_t* out, bool useOr) const {
    if (useOr) gatherBlocksBy<true>(blocks_.data(), blocks_.size(), size_, source, out);
    else gatherBlocksBy<false>(blocks_.data(), blocks_.size(), size_, source, out);
}
#else
void ColumnGather::gatherBlocks(const uint32_t* source, uint32_t* out, bool useOr) const {
    gatherPairs(source, out, useOr);
}
#endif

}  // namespace velquin::gdi
