// What the vector kernels of the column gather work from: each destination
// pixel of a row combines its first and its last source pixel (the same one,
// or two neighbours), and the kernels gather blocks of destination pixels from
// a few plain loads of the source row.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace velquin::gdi {

struct GatherMap {
    const int* first = nullptr;  // each destination pixel's first source pixel
    const int* last = nullptr;   // and its last, first or first + 1
    size_t size = 0;
    int sourceEnd = 0;    // one past the last source pixel the row reads
    int firstColumn = 0;  // the screen column of source pixel 0
};

// The lowest and highest source pixel of destination pixels [from, to).
struct SourceSpan {
    int lowest;
    int highest;
};
inline SourceSpan sourceSpan(const GatherMap& map, size_t from, size_t to) {
    SourceSpan span{map.first[from], map.last[from]};
    for (size_t i = from; i < to; ++i) {
        span.lowest = std::min(span.lowest, map.first[i]);
        span.highest = std::max(span.highest, map.last[i]);
    }
    return span;
}

// Where a block's loads of window pixels start. On a group of that many screen
// pixels where the block's sources still fit: such loads never straddle a
// cache line, and the next block mostly loads one of the same lines again.
// Near the row's end the loads end with the row, so that they need no mask
// where the row is at least a window long.
inline int blockBase(const GatherMap& map, SourceSpan span, int window, int group) {
    const int grouped = std::max(0, ((span.lowest + map.firstColumn) & ~(group - 1)) - map.firstColumn);
    int base = span.highest - grouped < window ? grouped : span.lowest;
    if (base + window > map.sourceEnd && map.sourceEnd >= window) base = map.sourceEnd - window;
    return base;
}

}  // namespace velquin::gdi
