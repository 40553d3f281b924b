#include "Avx512Gather.h"

#include <cassert>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VELQUIN_GATHER_AVX512 1
#endif

namespace velquin::gdi {

// Masked loads cost more than plain ones, so only a row shorter than 32
// pixels has them.
bool Avx512Gather::build(const GatherMap& map) {
    size_ = map.size;
    blocks_.resize((map.size + 15) / 16);
    wholeBlocks_ = 0;
    bool leading = true;
    for (size_t b = 0; b < blocks_.size(); ++b) {
        Block& block = blocks_[b];
        const size_t from = b * 16, to = std::min(map.size, from + 16);
        const SourceSpan span = sourceSpan(map, from, to);
        if (span.highest - span.lowest >= 32) return false;  // a steep map: no blocks
        block.base = blockBase(map, span, 32, 16);
        for (size_t i = from; i < from + 16; ++i) {
            const size_t at = std::min(i, to - 1);  // the lanes past the end repeat the last pixel
            block.sources[i - from] = uint16_t((map.first[at] - block.base) | (map.last[at] - block.base) << 8);
        }
        const int available = std::min(32, map.sourceEnd - block.base);
        block.lowMask = available >= 16 ? 0xFFFF : uint16_t((1u << available) - 1);
        block.highMask = available >= 32 ? 0xFFFF : available > 16 ? uint16_t((1u << (available - 16)) - 1) : 0;
        leading = leading && available >= 32 && to - from == 16;
        if (leading) wholeBlocks_ = b + 1;
    }
    return true;
}

#ifdef VELQUIN_GATHER_AVX512
namespace {

template <bool UseOr>
__attribute__((target("avx512f"))) inline __m512i combine512(__m512i a, __m512i b) {
    return UseOr ? _mm512_or_si512(a, b) : _mm512_and_si512(a, b);
}

template <bool Masked>
__attribute__((target("avx512f"))) inline __m512i load512(const uint32_t* at, __mmask16 mask) {
    return Masked ? _mm512_maskz_loadu_epi32(mask, at) : _mm512_loadu_si512(at);
}

// The 32 source pixels from the block's base, two rows combined when there are two.
template <bool UseOr, bool TwoRows, bool Masked>
__attribute__((target("avx512f"))) inline void loadWindow(const Avx512Gather::Block& block, const uint32_t* source,
                                                          const uint32_t* second, __m512i& lower, __m512i& upper) {
    lower = load512<Masked>(source + block.base, block.lowMask);
    upper = load512<Masked>(source + block.base + 16, block.highMask);
    if (TwoRows) {
        lower = combine512<UseOr>(lower, load512<Masked>(second + block.base, block.lowMask));
        upper = combine512<UseOr>(upper, load512<Masked>(second + block.base + 16, block.highMask));
    }
}

// A lane that takes one source pixel names it twice; combining a pixel with
// itself keeps it. The permutes read only the low five bits of each index,
// so one widening serves both: the first pixel in the low byte, the last
// shifted down from the next.
template <bool UseOr>
__attribute__((target("avx512f"))) inline __m512i gatherBlock(const Avx512Gather::Block& block, __m512i lower,
                                                              __m512i upper) {
    // (Masked forms, because the plain ones warn of an undefined source.)
    const __m512i sources =
        _mm512_maskz_cvtepu16_epi32(0xFFFF, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block.sources)));
    const __m512i lastSources = _mm512_maskz_srli_epi32(0xFFFF, sources, 8);
    const __m512i first = _mm512_permutex2var_epi32(lower, sources, upper);
    const __m512i last = _mm512_permutex2var_epi32(lower, lastSources, upper);
    return combine512<UseOr>(first, last);
}

// The leading whole blocks first; then a last block of fewer than 16
// pixels, or blocks whose loads would reach past a short row, with masks.
// The loop steps pointers, which saves the front end an instruction or two
// a block.
template <bool UseOr, bool TwoRows>
__attribute__((target("avx512f"))) void gatherBlocksBy(const Avx512Gather::Block* blocks, size_t wholeBlocks,
                                                       size_t blockCount, size_t size, const uint32_t* source,
                                                       const uint32_t* second, uint32_t* out,
                                                       const uint32_t* upcoming) {
    __m512i lower, upper;
    const Avx512Gather::Block* block = blocks;
    for (const Avx512Gather::Block* end = blocks + wholeBlocks; block != end; ++block, out += 16, upcoming += 16) {
        _mm_prefetch(reinterpret_cast<const char*>(upcoming), _MM_HINT_T0);
        loadWindow<UseOr, TwoRows, false>(*block, source, second, lower, upper);
        _mm512_storeu_si512(out, gatherBlock<UseOr>(*block, lower, upper));
    }
    for (size_t left = size - wholeBlocks * 16; block != blocks + blockCount; ++block, out += 16, left -= 16) {
        loadWindow<UseOr, TwoRows, true>(*block, source, second, lower, upper);
        const __m512i value = gatherBlock<UseOr>(*block, lower, upper);
        if (left >= 16)
            _mm512_storeu_si512(out, value);
        else
            _mm512_mask_storeu_epi32(out, __mmask16((1u << left) - 1), value);
    }
}

}  // namespace

void Avx512Gather::gather(const uint32_t* source, const uint32_t* second, uint32_t* out, bool useOr,
                          const uint32_t* upcoming) const {
    using RowKernel = void (*)(const Block*, size_t, size_t, size_t, const uint32_t*, const uint32_t*, uint32_t*,
                               const uint32_t*);
    static constexpr RowKernel kernels[2][2] = {{gatherBlocksBy<false, false>, gatherBlocksBy<false, true>},
                                                {gatherBlocksBy<true, false>, gatherBlocksBy<true, true>}};
    kernels[useOr][second != nullptr](blocks_.data(), wholeBlocks_, blocks_.size(), size_, source, second, out,
                                      upcoming ? upcoming : source);
}
#else
void Avx512Gather::gather(const uint32_t*, const uint32_t*, uint32_t*, bool, const uint32_t*) const {
    assert(!"this build has no AVX-512 kernel");
}
#endif

}  // namespace velquin::gdi
