// Every fuzz target, run over its seeds and over every input that once made
// it fail, in the normal test run and without clang. A target that breaks
// one of its promises stops this program, as it stops the fuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "FuzzTarget.h"
#include "support/ExecutableRun.h"

namespace velquin::fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path kFuzzFolder = VELQUIN_FUZZ_DIR;

std::vector<fs::path> inputsOf(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(folder, missing))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(folder, missing)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> targetNames() {
    std::vector<std::string> names;
    for (const Target& target : registeredTargets()) names.emplace_back(target.name);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FuzzReplay, EveryTargetHasSeedsAndEveryFolderATarget) {
    EXPECT_EQ(namesIn(kFuzzFolder / "corpus"), targetNames());
    for (const std::string& name : namesIn(kFuzzFolder / "regressions"))
        EXPECT_NE(std::find(targetNames().begin(), targetNames().end(), name), targetNames().end())
            << "regressions/" << name << " belongs to no target";
}

TEST(FuzzReplay, TargetsHoldOnTheirSeedsAndOnceFailingInputs) {
    for (const Target& target : registeredTargets()) {
        for (const char* kind : {"corpus", "regressions"}) {
            for (const fs::path& file : inputsOf(kFuzzFolder / kind / std::string(target.name))) {
                // Said first: a broken promise ends the program before gtest can say which input it was.
                std::fprintf(stderr, "replaying %s\n", file.c_str());
                std::string bytes = testing::readWholeFile(file);
                target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            }
        }
    }
}

}  // namespace
}  // namespace velquin::fuzz
