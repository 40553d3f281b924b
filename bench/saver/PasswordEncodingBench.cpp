// EncodePassword of a full password of 20 characters, against the
// platform's upper-casing of the same text that it starts with, measured in
// the same run. Goal: under 1 us.
#include <benchmark/benchmark.h>

#include <cstring>

#include "password/PasswordEncoding.h"
#include "support/TestPlatform.h"

namespace {

const char typed[21] = "Zwanzig Zeichen lang";

// The operation works on a fresh copy of the typed text each time, as the prompt's buffer.
void onFreshCopies(benchmark::State& state, void (*operation)(char*)) {
    velquin::testing::TestPlatform test;
    char buffer[21];
    for (auto _ : state) {
        std::memcpy(buffer, typed, sizeof buffer);
        operation(buffer);
        benchmark::DoNotOptimize(buffer);
    }
}

void BM_EncodePassword(benchmark::State& state) { onFreshCopies(state, EncodePassword); }
void BM_AnsiUpperOnly(benchmark::State& state) {
    onFreshCopies(state, [](char* text) { AnsiUpper(text); });
}

BENCHMARK(BM_EncodePassword)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnsiUpperOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
