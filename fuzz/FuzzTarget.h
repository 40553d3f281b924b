// A fuzz target: one function that takes any bytes and stops the program
// (FUZZ_CHECK) when the code under test breaks one of its promises.
//
// Each target is one file in targets/, written as
//
//     VELQUIN_FUZZ_TARGET(settings_reader) { ... data, size ... }
//
// Built with clang and VELQUIN_FUZZ_ENTRY, the file is a libFuzzer program of
// its own; otherwise the target joins the list that the replay test runs
// over the target's seeds (corpus/NAME/) and over every input that once made
// it fail (regressions/NAME/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velquin::fuzz {

using TargetFunction = void (*)(const uint8_t* data, size_t size);

struct Target {
    std::string_view name;
    TargetFunction run;
};

bool registerTarget(std::string_view name, TargetFunction run);
const std::vector<Target>& registeredTargets();

// Unlike assert, this stays in optimised builds, where the replay runs too.
[[noreturn]] void checkFailed(const char* condition, const char* file, int line);

inline std::string_view asText(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// The next piece of text up to a NUL byte (or the end), taken off the front.
inline std::string_view takeField(std::string_view& text) {
    size_t end = text.find('\0');
    std::string_view field = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return field;
}

}  // namespace velquin::fuzz

#define FUZZ_CHECK(condition) ((condition) ? void(0) : ::velquin::fuzz::checkFailed(#condition, __FILE__, __LINE__))

#ifdef VELQUIN_FUZZ_ENTRY
#define VELQUIN_FUZZ_TARGET(name)                                             \
    static void name##_run(const uint8_t* data, size_t size);                 \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
        name##_run(data, size);                                               \
        return 0;                                                             \
    }                                                                         \
    static void name##_run(const uint8_t* data, size_t size)
#else
#define VELQUIN_FUZZ_TARGET(name)                                                                              \
    static void name##_run(const uint8_t* data, size_t size);                                                  \
    [[maybe_unused]] static const bool name##_registered = ::velquin::fuzz::registerTarget(#name, name##_run); \
    static void name##_run(const uint8_t* data, size_t size)
#endif
