// The dialog benchmarks' one entry: each benchmark prints its own figures.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
