// The column gather's kernel for processors with AVX-512: blocks of 16
// destination pixels, each from two loads of 16 source pixels and two
// permutes. Callers check that the processor has AVX-512.
#pragma once

#include <vector>

#include "GatherMap.h"

namespace velquin::gdi {

class Avx512Gather {
public:
    // False where a block's sources spread over more than 32 pixels.
    bool build(const GatherMap& map);
    // As ColumnGather::gather.
    void gather(const uint32_t* source, const uint32_t* second, uint32_t* out, bool useOr,
                const uint32_t* upcoming) const;

    struct Block {
        int32_t base;
        uint16_t lowMask;  // the lanes of the two loads that lie inside the source row
        uint16_t highMask;
        uint16_t sources[16];  // each lane's first source pixel, and in the high byte its last
    };

private:
    std::vector<Block> blocks_;
    size_t wholeBlocks_ = 0;  // the leading blocks with 16 lanes whose loads need no mask
    size_t size_ = 0;
};

}  // namespace velquin::gdi
