// The instruction sets that the pixel kernels are written for. The fastest
// one the processor runs is chosen at run time; a lower one can be asked
// for, so that every kernel the machine can run is tested and measured.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace velquin::gdi {

// In rising order: each level runs wherever a higher one does.
enum class InstructionSet { Portable, Avx2, Avx512 };

// The sets this processor runs, from the portable one up.
std::vector<InstructionSet> supportedInstructionSets();
InstructionSet fastestInstructionSet();

const char* nameOf(InstructionSet set);  // "portable", "avx2", "avx512"
std::optional<InstructionSet> instructionSetNamed(std::string_view name);

// The set to use when asked for requested (a name, or null or empty for
// none): the one named where the processor runs it, else the fastest it
// runs below that. A name that is no set is reported once on stderr, and the
// fastest is used.
InstructionSet chooseInstructionSet(const char* requested);
// The same for the environment's VELQUIN_INSTRUCTION_SET.
InstructionSet instructionSetFromEnvironment();

}  // namespace velquin::gdi
