// From the start of `zarn4olv /c` to the configuration dialog's first full
// paint, headless, in processor time (user and system, as the kernel counts
// them for the child): at most 50 ms. The run is 1 ms of virtual time, which
// ends right after that paint, so each figure holds the process's own start
// and end as well.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

#include "common/RunTimes.h"
#include "support/TestPlatform.h"

extern char** environ;

namespace {

constexpr int kRunForEnded = 124;

// Runs the program once and gives its processor time in seconds, or a negative value when it failed.
double configureRun(const std::string& settingsDir) {
    std::string settings = "--settings-dir=" + settingsDir;
    std::vector<std::string> words{VELQUIN_EXECUTABLE, "--headless", "--run-for=1", settings, "/c"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int failed = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (failed) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != kRunForEnded)
        return -1;
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_ConfigureToFirstPaint(benchmark::State& state) {
    velquin::testing::TemporaryFolder folder;
    // Its own previous-instance lock, beside a saver that may be running.
    setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
    for (auto _ : state) {
        double processorTime = configureRun(folder.path().string());
        if (processorTime < 0) {
            state.SkipWithError("the run of zarn4olv /c did not end as a timed run");
            break;
        }
        state.SetIterationTime(processorTime);
    }
}

BENCHMARK(BM_ConfigureToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    velquin::bench::RunTimes times;
    benchmark::RunSpecifiedBenchmarks(&times);
    if (auto start = times.of("BM_ConfigureToFirstPaint"))
        std::printf(
            "zarn4olv /c to the configuration dialog's first full paint: %.1f ms of processor time "
            "(goal under 50 ms): %.2f of the budget\n",
            *start, *start / 50.0);
    benchmark::Shutdown();
    return 0;
}
