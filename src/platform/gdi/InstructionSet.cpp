/*
 * Finds which pixel kernels the processor can run and settles on one set, which a name from the
 * environment can lower. A single table serves both the name lookups and the list of supported
 * sets. The fastest set is the last of that list, and a request is capped at it.
 */
#include "InstructionSet.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace velquin::gdi {

namespace {

struct Named {
    InstructionSet set;
    const char* name;
};
// Must stay in rising order: the last entry that passes processorRuns counts as the fastest.
constexpr Named kNames[] = {{InstructionSet::Portable, "portable"},
                            {InstructionSet::Avx2, "avx2"},
                            {InstructionSet::Avx512, "avx512"}};

bool processorRuns(InstructionSet set) {
#if defined(__x86_64__) && defined(__GNUC__)
    // The compiler's check also asks whether the system saves the wide
    // registers, so a set reported here can be used.
    switch (set) {
        case InstructionSet::Portable: return true;
        case InstructionSet::Avx2: return __builtin_cpu_supports("avx2");
        case InstructionSet::Avx512: return __builtin_cpu_supports("avx512f");
    }
    return false;
#else
    // Builds for other targets or compilers offer the portable set alone.
    return set == InstructionSet::Portable;
#endif
}

}  // namespace

std::vector<InstructionSet> supportedInstructionSets() {
    std::vector<InstructionSet> sets;
    for (const Named& named : kNames)
        if (processorRuns(named.set)) sets.push_back(named.set);
    return sets;
}

InstructionSet fastestInstructionSet() {
    // The list is never empty, as Portable passes in every build, so back() is valid. The result
    // is kept after the first call.
    static const InstructionSet fastest = supportedInstructionSets().back();
    return fastest;
}

const char* nameOf(InstructionSet set) {
    for (const Named& named : kNames)
        if (named.set == set) return named.name;
    return "?";
}

std::optional<InstructionSet> instructionSetNamed(std::string_view name) {
    // The match is exact, so "AVX2" finds nothing.
    for (const Named& named : kNames)
        if (name == named.name) return named.set;
    return std::nullopt;
}

InstructionSet chooseInstructionSet(const char* requested) {
    if (!requested || !*requested) return fastestInstructionSet();
    const std::optional<InstructionSet> named = instructionSetNamed(requested);
    if (!named) {
        static bool reported = false;
        if (!reported)
            std::fprintf(stderr,
                         "VELQUIN_INSTRUCTION_SET=%s names no instruction set (portable, avx2, avx512); "
                         "using %s\n",
                         requested, nameOf(fastestInstructionSet()));
        reported = true;
        return fastestInstructionSet();
    }
    // The enum's rising order makes min a cap: "avx512" on a processor that stops at AVX2 gives
    // Avx2, while "portable" stays Portable.
    return std::min(*named, fastestInstructionSet());
}

InstructionSet instructionSetFromEnvironment() { return chooseInstructionSet(std::getenv("VELQUIN_INSTRUCTION_SET")); }

}  // namespace velquin::gdi
