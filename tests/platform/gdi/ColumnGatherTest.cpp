// The column gather of StretchBlt: every kernel the processor runs (AVX-512,
// AVX2, portable) against the rule written out, on maps of every kind and on
// row lengths around each kernel's block and window. Rows and output are allocated to their exact
// length, so that a read or write past either end shows under the sanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gdi/ColumnGather.h"

namespace velquin::testing {
namespace {

using gdi::ColumnGather;

struct Map {
    std::vector<int> first;
    std::vector<int> count;
    int sourceEnd = 0;
};

// Destination pixel i of d takes source pixels floor(i * n / d) up to
// floor((i + 1) * n / d), at least one; mirrored, counted from the other end.
Map mapOf(int n, int d, bool mirror) {
    Map map;
    for (int i = 0; i < d; ++i) {
        const int k = mirror ? d - 1 - i : i;
        const int first = int((long long)k * n / d);
        const int end = std::max(first + 1, int((long long)(k + 1) * n / d));
        map.first.push_back(first);
        map.count.push_back(end - first);
        map.sourceEnd = std::max(map.sourceEnd, end);
    }
    return map;
}

std::vector<uint32_t> expected(const Map& map, const std::vector<uint32_t>& source, const std::vector<uint32_t>* second,
                               bool useOr) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < map.first.size(); ++i) {
        uint32_t v = useOr ? 0u : 0xFFFFFFFFu;
        for (int k = map.first[i]; k < map.first[i] + map.count[i]; ++k) {
            v = useOr ? v | source[size_t(k)] : v & source[size_t(k)];
            if (second) v = useOr ? v | (*second)[size_t(k)] : v & (*second)[size_t(k)];
        }
        out.push_back(v);
    }
    return out;
}

std::vector<uint32_t> row(int length, uint32_t seed) {
    std::vector<uint32_t> pixels(static_cast<size_t>(length));
    uint32_t x = seed;
    for (uint32_t& p : pixels) {
        x = x * 1664525u + 1013904223u;
        p = x >> 8;
    }
    return pixels;
}

TEST(ColumnGatherTest, EveryKernelFollowsTheRuleForEveryMapAndRowLength) {
    struct Case {
        const char* name;
        int sourceWidth, destinationWidth;
        bool mirror;
    };
    const Case cases[] = {
        {"one pixel", 1, 1, false},
        {"short of a block of 8", 8, 7, false},
        {"a block of 8 and one pixel", 10, 9, false},
        {"halve into a block of 8", 16, 8, false},
        {"zoom out, short of a block of 16", 16, 15, false},
        {"a block of 16", 17, 16, false},
        {"a block of 16 and one pixel", 19, 17, false},
        {"two blocks of 16 and one", 36, 33, false},
        {"zoom out of a wide row", 150, 142, false},
        {"halve", 284, 142, false},
        {"mirrored zoom out", 150, 142, true},
        {"enlarge", 20, 45, false},
        {"shrink by more than two", 100, 30, false},
        {"mirrored enlarge", 37, 64, true},
    };
    for (const Case& c : cases)
        for (int firstColumn : {0, 3, 13})
            for (gdi::InstructionSet instructions : gdi::supportedInstructionSets()) {
                SCOPED_TRACE(std::string(c.name) + ", first column " + std::to_string(firstColumn) + ", " +
                             gdi::nameOf(instructions));
                const Map map = mapOf(c.sourceWidth, c.destinationWidth, c.mirror);
                ColumnGather gather;
                gather.build(map.first, map.count, firstColumn, instructions);
                const std::vector<uint32_t> source = row(map.sourceEnd, 7), second = row(map.sourceEnd, 99);
                for (bool useOr : {false, true}) {
                    std::vector<uint32_t> out(size_t(c.destinationWidth));
                    gather.gather(source.data(), nullptr, out.data(), useOr);
                    EXPECT_EQ(out, expected(map, source, nullptr, useOr)) << (useOr ? "OR" : "AND");
                    gather.gather(source.data(), second.data(), out.data(), useOr, second.data());
                    EXPECT_EQ(out, expected(map, source, &second, useOr)) << (useOr ? "OR" : "AND") << ", two rows";
                }
            }
}

// Where a map suits the vector kernels, each level runs its own, so that the
// test above covers each of them and not the portable loop three times.
TEST(ColumnGatherTest, EachInstructionSetRunsItsOwnKernelOnAZoomOut) {
    const Map map = mapOf(150, 142, false);
    for (gdi::InstructionSet instructions : gdi::supportedInstructionSets()) {
        ColumnGather gather;
        gather.build(map.first, map.count, 0, instructions);
        EXPECT_EQ(gather.kernel(), instructions) << gdi::nameOf(instructions);
    }
}

}  // namespace
}  // namespace velquin::testing
