// What a platform instance is made with: the choices of the command line or
// of a test. The kernel's own part is handed to the kernel alone; the rest
// goes to the layer that reads it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/Faults.h"
#include "gdi/InstructionSet.h"
#include "kernel/KernelConfig.h"

namespace velquin {

struct PlatformConfig : kernel::KernelConfig {
    std::vector<PlannedFault> faults;
    // A headless run stops after this much virtual time, with exit status 124.
    std::optional<uint64_t> runForMs;
    // Fonts come from these folders alone (none at all when empty); unset:
    // the system's fontconfig configuration.
    std::optional<std::vector<std::filesystem::path>> fontFolders;
    // The pixel kernels' instruction set; unset: the fastest the processor
    // runs, or the one VELQUIN_INSTRUCTION_SET asks for.
    std::optional<gdi::InstructionSet> instructionSet;
};

}  // namespace velquin
