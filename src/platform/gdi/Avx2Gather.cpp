/*
 * Gathers a row of destination pixels from one or two source rows, combining pixels by AND or OR,
 * eight at a time. build sorts the map's blocks into plain copies, groups of shifted loads and
 * permuted blocks, all held in blocks_; gather then runs one loop for each kind, for every row
 * that uses the same map. Call gather only after build has returned true, since a failed build
 * leaves blocks_ stale or half filled. The kernel's choices of operation and row count are
 * template arguments, settled once a row.
 */
#include "Avx2Gather.h"

#include <cassert>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VELQUIN_GATHER_AVX2 1
#endif

namespace velquin::gdi {

namespace {

// Pixel 11 of the 16 becomes 3 with the sign bit set: lane 3 of the upper load.
int32_t indexOf(int pixel) { return pixel < 8 ? pixel : int32_t(uint32_t(pixel - 8) | 0x80000000u); }

}  // namespace

// Finds the group with the same masks or adds it. The key holds eight mask bits for each of up to
// three loads in its low 24 bits and the load count above them, so equal keys mean equal masks and
// equal counts. The reference lasts only until the next group is added, as the vector may then
// move.
Avx2Gather::ShiftGroup& Avx2Gather::groupOf(const GatherMap& map, size_t from, int base, int shifts) {
    ShiftGroup group;
    group.shifts = shifts;
    group.key = uint32_t(shifts) << 24;
    for (int s = 0; s < shifts; ++s)
        for (int lane = 0; lane < 8; ++lane) {
            // Lane number lane of the load shifted by s holds this source pixel.
            const int at = base + lane + s;
            const bool unread = at < map.first[from + size_t(lane)] || at > map.last[from + size_t(lane)];
            group.unread[s].lane[lane] = unread ? -1 : 0;
            group.key |= uint32_t(unread) << (s * 8 + lane);
        }
    for (ShiftGroup& existing : blocks_.shifted)
        if (existing.key == group.key) return existing;
    return blocks_.shifted.emplace_back(std::move(group));
}

// Every load is a plain one inside the source row: a row shorter than the
// window goes to the portable loop, and the last block's lanes past the
// row's end repeat its last pixel, so only its store is masked.
bool Avx2Gather::build(const GatherMap& map) {
    if (map.sourceEnd < 16) return false;
    blocks_ = {};
    blocks_.tail = map.size % 8;
    for (size_t from = 0; from < map.size; from += 8) {
        const size_t to = std::min(map.size, from + 8);
        // For lanes reading 0, 1, 2, 3 and 4, 5, 6, 7, 8, base is 0 and shifts is 2: lanes 0 to 2
        // keep only the first load, lane 3 combines both, and lanes 4 to 7 keep only the second.
        if (to - from == 8) {
            // Lane i reads the loads shifted by first[i] - i - base to last[i] - i - base.
            int base = map.first[from], shifts = 1;
            for (size_t i = from; i < to; ++i) base = std::min(base, map.first[i] - int(i - from));
            for (size_t i = from; i < to; ++i) shifts = std::max(shifts, map.last[i] - int(i - from) - base + 1);
            // The last load starts at base + shifts - 1 and covers eight pixels, so base + 7 +
            // shifts is the end of what is read.
            if (base >= 0 && base + 7 + shifts <= map.sourceEnd && shifts <= kMostShifts) {
                // One load means that each lane reads just base plus its own number.
                if (shifts == 1) {
                    blocks_.copies.push_back({base, int32_t(from)});
                    continue;
                }
                groupOf(map, from, base, shifts).placements.push_back({base, int32_t(from)});
                continue;
            }
        }
        // Here come the short last block, blocks whose shifted loads would leave the row, and
        // those needing more than kMostShifts loads.
        const SourceSpan span = sourceSpan(map, from, to);
        if (span.highest - span.lowest >= 16) return false;  // a steep map: no blocks
        const int base = blockBase(map, span, 16, 8);
        Lanes& first = blocks_.firstIndices.emplace_back();
        Lanes& last = blocks_.lastIndices.emplace_back();
        for (size_t i = from; i < from + 8; ++i) {
            // For a map of 13 pixels the last block starts at 8, and its lanes 5 to 7 repeat pixel
            // 12.
            const size_t at = std::min(i, to - 1);
            first.lane[i - from] = indexOf(map.first[at] - base);
            last.lane[i - from] = indexOf(map.last[at] - base);
        }
        blocks_.permuted.push_back({base, int32_t(from)});
    }
    return true;
}

#ifdef VELQUIN_GATHER_AVX2
namespace {

// Enables AVX2 for the marked functions alone, so the rest of the file, build included, needs no
// such processor.
#define VELQUIN_AVX2 __attribute__((target("avx2")))

template <bool UseOr>
VELQUIN_AVX2 inline __m256i combine256(__m256i a, __m256i b) {
    return UseOr ? _mm256_or_si256(a, b) : _mm256_and_si256(a, b);
}

VELQUIN_AVX2 inline __m256i load256(const uint32_t* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// The aligned load relies on the alignas(32) of Lanes.
VELQUIN_AVX2 inline __m256i lanes256(const Avx2Gather::Lanes& lanes) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.lane));
}

VELQUIN_AVX2 inline void store256(uint32_t* at, __m256i value) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), value);
}

// The second row may be null; it is read only in the TwoRows kernels.
struct Row {
    const uint32_t* source;
    const uint32_t* second;
    uint32_t* out;
    const uint32_t* upcoming;
};

// Eight source pixels from at, two rows combined when there are two.
template <bool UseOr, bool TwoRows>
VELQUIN_AVX2 inline __m256i loadRows(Row row, int32_t at) {
    return TwoRows ? combine256<UseOr>(load256(row.source + at), load256(row.second + at)) : load256(row.source + at);
}

// The address advances with the output, 32 bytes a block. A prefetch is only a hint and does not
// fault.
VELQUIN_AVX2 inline void prefetchFor(Row row, const Avx2Gather::Placement& placement) {
    _mm_prefetch(reinterpret_cast<const char*>(row.upcoming + placement.out), _MM_HINT_T0);
}

template <bool UseOr, bool TwoRows>
VELQUIN_AVX2 void copyBlocks(const std::vector<Avx2Gather::Placement>& copies, Row row) {
    for (const Avx2Gather::Placement& copy : copies) {
        prefetchFor(row, copy);
        store256(row.out + copy.out, loadRows<UseOr, TwoRows>(row, copy.source));
    }
}

// A lane keeps a load that it reads; one it does not read becomes all ones
// for AND, all zeros for OR, which the combination then ignores.
template <bool UseOr, bool TwoRows>
VELQUIN_AVX2 inline __m256i keptOf(Row row, int32_t at, __m256i unread) {
    const __m256i load = loadRows<UseOr, TwoRows>(row, at);
    return UseOr ? _mm256_andnot_si256(unread, load) : _mm256_or_si256(load, unread);
}

template <bool UseOr, bool TwoRows, int Shifts>
VELQUIN_AVX2 void shiftedBlocks(const Avx2Gather::ShiftGroup& group, Row row) {
    const __m256i unread0 = lanes256(group.unread[0]), unread1 = lanes256(group.unread[1]);
    // With two loads this index repeats the second mask, which keeps it inside the group's filled
    // masks; the value then goes unused.
    const __m256i unread2 = lanes256(group.unread[Shifts - 1]);
    for (const Avx2Gather::Placement& block : group.placements) {
        prefetchFor(row, block);
        __m256i value = combine256<UseOr>(keptOf<UseOr, TwoRows>(row, block.source, unread0),
                                          keptOf<UseOr, TwoRows>(row, block.source + 1, unread1));
        if (Shifts == 3) value = combine256<UseOr>(value, keptOf<UseOr, TwoRows>(row, block.source + 2, unread2));
        store256(row.out + block.out, value);
    }
}

// The pixel each lane's index names: picked from both loads, the blend
// keeping the upper load's where the index's sign bit is set.
VELQUIN_AVX2 inline __m256i pick(__m256i lower, __m256i upper, __m256i index) {
    // The permute looks at the low three bits of an index and the blend at its sign bit alone, so
    // one index serves both. The casts to float change no bits.
    const __m256 fromLower = _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(lower, index));
    const __m256 fromUpper = _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(upper, index));
    return _mm256_castps_si256(_mm256_blendv_ps(fromLower, fromUpper, _mm256_castsi256_ps(index)));
}

template <bool UseOr, bool TwoRows>
VELQUIN_AVX2 inline __m256i permuteBlock(Row row, int32_t base, const Avx2Gather::Lanes& first,
                                         const Avx2Gather::Lanes& last) {
    const __m256i lower = loadRows<UseOr, TwoRows>(row, base);
    const __m256i upper = loadRows<UseOr, TwoRows>(row, base + 8);
    // A lane with one source pixel has the same first and last index, and combining a pixel with
    // itself keeps it.
    return combine256<UseOr>(pick(lower, upper, lanes256(first)), pick(lower, upper, lanes256(last)));
}

template <bool UseOr, bool TwoRows>
VELQUIN_AVX2 void permutedBlocks(const Avx2Gather::Blocks& blocks, Row row) {
    const std::vector<Avx2Gather::Placement>& permuted = blocks.permuted;
    // A short block is always permuted and comes last, so with a tail the list is not empty and
    // the subtraction cannot wrap.
    const size_t whole = blocks.tail ? permuted.size() - 1 : permuted.size();
    for (size_t b = 0; b < whole; ++b) {
        prefetchFor(row, permuted[b]);
        store256(row.out + permuted[b].out,
                 permuteBlock<UseOr, TwoRows>(row, permuted[b].source, blocks.firstIndices[b], blocks.lastIndices[b]));
    }
    if (blocks.tail) {
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        // A tail of 5 sets lanes 0 to 4, and the masked store leaves the memory after the row's
        // end untouched.
        const __m256i inside = _mm256_cmpgt_epi32(_mm256_set1_epi32(int(blocks.tail)), lanes);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(row.out + permuted[whole].out), inside,
                               permuteBlock<UseOr, TwoRows>(row, permuted[whole].source, blocks.firstIndices[whole],
                                                            blocks.lastIndices[whole]));
    }
}

// Blocks are written by kind, not from left to right, so out must not overlap the source rows: a
// later block could read pixels already overwritten.
template <bool UseOr, bool TwoRows>
VELQUIN_AVX2 void gatherBlocksBy(const Avx2Gather::Blocks& blocks, Row row) {
    copyBlocks<UseOr, TwoRows>(blocks.copies, row);
    for (const Avx2Gather::ShiftGroup& group : blocks.shifted) {
        // A group has 2 or 3 loads, since build turns a single load into a copy.
        if (group.shifts == 2)
            shiftedBlocks<UseOr, TwoRows, 2>(group, row);
        else
            shiftedBlocks<UseOr, TwoRows, 3>(group, row);
    }
    permutedBlocks<UseOr, TwoRows>(blocks, row);
}

}  // namespace

void Avx2Gather::gather(const uint32_t* source, const uint32_t* second, uint32_t* out, bool useOr,
                        const uint32_t* upcoming) const {
    using RowKernel = void (*)(const Blocks&, Row);
    static constexpr RowKernel kernels[2][2] = {{gatherBlocksBy<false, false>, gatherBlocksBy<false, true>},
                                                {gatherBlocksBy<true, false>, gatherBlocksBy<true, true>}};
    // Without an upcoming row the current source stands in, which spares the loops a test for
    // null.
    kernels[useOr][second != nullptr](blocks_, {source, second, out, upcoming ? upcoming : source});
}
#else
void Avx2Gather::gather(const uint32_t*, const uint32_t*, uint32_t*, bool, const uint32_t*) const {
    assert(!"this build has no AVX2 kernel");
}
#endif

}  // namespace velquin::gdi
