// Which instruction set the pixel kernels use when one is asked for by name.
#include <gtest/gtest.h>

#include <algorithm>

#include "gdi/InstructionSet.h"

namespace velquin::testing {
namespace {

using gdi::InstructionSet;

// A request can lower the choice but not raise it above what the processor runs: where Avx2 is the
// fastest, "avx512" yields Avx2.
TEST(InstructionSetTest, ANamedSetIsUsedWhereTheProcessorRunsItElseTheFastestBelow) {
    const InstructionSet fastest = gdi::fastestInstructionSet();
    struct Case {
        const char* requested;
        InstructionSet expected;
    };
    // std::min relies on the enumerators rising from Portable to Avx512. Names match exactly, case
    // included, so "AVX2" counts as unknown and falls back to the fastest.
    const Case cases[] = {
        {nullptr, fastest},
        {"", fastest},
        {"portable", InstructionSet::Portable},
        {"avx2", std::min(InstructionSet::Avx2, fastest)},
        {"avx512", std::min(InstructionSet::Avx512, fastest)},
        {"sse9", fastest},
        {"AVX2", fastest},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gdi::chooseInstructionSet(c.requested), c.expected) << (c.requested ? c.requested : "(none)");
}

TEST(InstructionSetTest, TheSupportedSetsRiseFromThePortableOneAndEachHasItsName) {
    const auto sets = gdi::supportedInstructionSets();
    // An ASSERT, because front() and back() on an empty list are undefined.
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets.front(), InstructionSet::Portable);
    EXPECT_EQ(sets.back(), gdi::fastestInstructionSet());
    EXPECT_TRUE(std::is_sorted(sets.begin(), sets.end()));
    // nameOf() and instructionSetNamed() must undo each other.
    for (InstructionSet set : sets) EXPECT_EQ(gdi::instructionSetNamed(gdi::nameOf(set)), set);
}

}  // namespace
}  // namespace velquin::testing
