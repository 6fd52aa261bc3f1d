/*
 * Measures the cost of World::Step on a settled office, both as benchmarks that average many
 * frames and as a simulated hour that times each frame by itself. For the hour, RunHour starts the
 * program again with a flag and reads one line of eight figures through a pipe. RunHourChild
 * prints that line, so its printf and RunHour's fscanf must agree in order and type.
 */
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/BenchSupport.h"
#include "bench/Hour.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/sqlite/SqlitePreferenceStore.h"

// Passed to posix_spawn so that the child sees the same DESKFORGE_BENCH_DIR as its parent.
extern char** environ;

namespace {

// The frame of a working office: five employees typing, the one-second project tick writing
// about 35 keys, the four-second staff tick, every employee's look-ahead ray, the store's commit.
void BM_Office3StaffedFrame(benchmark::State& state) {
    bench::StaffedOffice office;
    // After SkipWithError the range-for over state runs no iterations, so no return is needed
    // here.
    if (office.Typing() != 5) state.SkipWithError("the employees are not all working");
    for (auto _ : state) office.World().Step();
    // Counted again after the timed frames, so the report shows whether all five were still typing
    // at the end.
    state.counters["typing"] = office.Typing();
}
BENCHMARK(BM_Office3StaffedFrame)->MinTime(2.0)->Unit(benchmark::kMicrosecond);

// Its peers, which tell its cost apart: the same office with the store in memory (what SQLite's
// commits add), the office with no desk bought (what the five employees add), and the home screen
// (what an open office adds).
void BM_Office3StaffedFrameInMemory(benchmark::State& state) {
    bench::StaffedOffice office(false);
    if (office.Typing() != 5) state.SkipWithError("the employees are not all working");
    for (auto _ : state) office.World().Step();
}
BENCHMARK(BM_Office3StaffedFrameInMemory)->MinTime(1.0)->Unit(benchmark::kMicrosecond);

void BM_Office3EmptyFrame(benchmark::State& state) {
    bench::StaffedOffice office(true, bench::StaffedOffice::Opened::Empty);
    // Catches the case where the constructor found no start button and the home screen stayed
    // open.
    if (office.World().ActiveSceneName() != "Office3") state.SkipWithError("the office did not open");
    for (auto _ : state) office.World().Step();
}
BENCHMARK(BM_Office3EmptyFrame)->MinTime(1.0)->Unit(benchmark::kMicrosecond);

// The guide's part: the empty office of a new company, the ring on the Shop's control.
void BM_Office3FirstSessionFrame(benchmark::State& state) {
    bench::StaffedOffice office(true, bench::StaffedOffice::Opened::FirstSession);
    const df::SceneNode* ring = office.World().FindNode("GuidePointer");
    if (!ring || !ring->ActiveInHierarchy()) state.SkipWithError("the guide does not lead");
    for (auto _ : state) office.World().Step();
}
BENCHMARK(BM_Office3FirstSessionFrame)->MinTime(1.0)->Unit(benchmark::kMicrosecond);

void BM_HomeFrame(benchmark::State& state) {
    bench::StaffedOffice home(true, bench::StaffedOffice::Opened::Home);
    if (home.World().ActiveSceneName() != "HomeScene") state.SkipWithError("the home screen is not open");
    for (auto _ : state) home.World().Step();
}
BENCHMARK(BM_HomeFrame)->MinTime(1.0)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace bench {

int RunHourChild(bool onDisk) {
    StaffedOffice office(onDisk);
    // 60 frames a second for 3600 seconds. The budget below is one such frame, about 16667
    // microseconds.
    constexpr int kFrames = 216000;
    constexpr double kBudgetUs = 1e6 / 60.0;
    double worst = 0.0, total = 0.0;
    int overBudget = 0, overTwoMs = 0;
    for (int i = 0; i < kFrames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        office.World().Step();
        // The clock is read right after the step, which keeps the sums below out of the frame's
        // time.
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        total += us;
        worst = us > worst ? us : worst;
        // A comparison adds 0 or 1. A frame of 17000 microseconds counts in both tallies, one of
        // 5000 only in overTwoMs.
        overBudget += us > kBudgetUs;
        overTwoMs += us > 2000.0;
    }
    struct rusage usage {};
    // On Linux ru_maxrss is the process's peak in kilobytes, so it includes building the office as
    // well as the hour.
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%f %f %d %d %ld %d %d %s\n", worst, total / kFrames, overBudget, overTwoMs, usage.ru_maxrss,
                office.Typing(), office.Checkpoints(), FileSystemOf(office.StoreFolder()).c_str());
    return 0;
}

HourFigures RunHour(const char* self, bool onDisk) {
    // ok starts false, so the early returns below report a failed run.
    HourFigures figures;
    int out[2];
    if (pipe(out) != 0) return figures;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end, which is where RunHourChild's
    // printf goes.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(self),
                    const_cast<char*>(onDisk ? "--game-hour" : "--game-hour-in-memory"), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end, or the read below would never reach end of file if
    // the child died without printing.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return figures;
    }
    FILE* from = fdopen(out[0], "r");
    char fs[64] = {};
    // fscanf returns how many fields it filled, so a missing or broken line leaves ok false. The
    // width 63 leaves room for the terminator in fs.
    figures.ok = std::fscanf(from, "%lf %lf %d %d %ld %d %d %63s", &figures.worstUs, &figures.meanUs,
                             &figures.overBudget, &figures.overTwoMs, &figures.peakKb, &figures.typing,
                             &figures.checkpoints, fs) == 8;
    figures.fileSystem = fs;
    std::fclose(from);
    int status = 0;
    // Collects the child so it does not remain a zombie. Good figures count only if it also exited
    // by itself with code 0.
    waitpid(pid, &status, 0);
    figures.ok = figures.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return figures;
}

}  // namespace bench
