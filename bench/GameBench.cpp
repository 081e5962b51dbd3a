// The running game under the autoplayer, measured side by side in one run. By hand (Release):
//   SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build/bench/upswing_bench
// UPSWING_BENCH_SMOKE=1 shortens every run to a quick check that the measurements work.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/GameSession.hpp"

namespace {

bool Smoke() {
    const char* s = std::getenv("UPSWING_BENCH_SMOKE");
    return s && *s && *s != '0';
}

constexpr std::uint64_t kSeed = 1;
constexpr long long kFramesPerStage = 60LL * 60;  // a generous minute of game time per stage

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

// Resident and peak resident memory of this process, kB.
long long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) == 0) return std::atoll(line.c_str() + prefix.size());
    }
    return 0;
}

// Frame costs at a stage of one run: alternate frames without and with drawing, so the two are
// measured side by side on the same stretch of play, with Box2D's Step of each frame beside them.
void BM_FrameAtStage(benchmark::State& state) {
    const long long stage = Smoke() ? std::min<long long>(state.range(0), 2) : state.range(0);
    bench::GameSession session(kSeed);
    if (!session.Ok()) return state.SkipWithError("the game could not start");
    if (!session.PlayTo(stage, kFramesPerStage * (stage + 2)))
        return state.SkipWithError("the autoplayer did not reach the stage");
    std::vector<double> plain, drawn, steps, catches;
    for (auto _ : state) {
        const bench::FrameSample a = session.Frame(false);
        const bench::FrameSample b = session.Frame(true);
        plain.push_back(a.gameNs);
        drawn.push_back(b.gameNs);
        if (a.box2dNs > 0) steps.push_back(a.box2dNs);
        if (b.box2dNs > 0) steps.push_back(b.box2dNs);
        if (a.caught) catches.push_back(a.gameNs);
        state.SetIterationTime((a.gameNs + b.gameNs) * 1e-9);
    }
    const double frame = Median(plain), draw = Median(drawn), step = Median(steps);
    state.counters["frame_us"] = frame / 1e3;
    state.counters["draw_frame_us"] = draw / 1e3;
    state.counters["box2d_step_us"] = step / 1e3;
    state.counters["frame_per_step"] = step > 0 ? frame / step : 0;
    state.counters["draw_per_frame"] = frame > 0 ? draw / frame : 0;
    state.counters["catches"] = static_cast<double>(catches.size());
    state.counters["catch_per_median"] = catches.empty() || frame <= 0 ? 0 : Mean(catches) / frame;
    state.counters["stage_end"] = static_cast<double>(session.Stage());
}
BENCHMARK(BM_FrameAtStage)->Arg(1)->Arg(10)->Arg(50)->Iterations(900)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Heap allocations per frame once the pools are warm: frames between catches, and catch frames.
void BM_Allocations(benchmark::State& state) {
    bench::GameSession session(kSeed);
    if (!session.Ok()) return state.SkipWithError("the game could not start");
    const long long warm = 3;
    if (!session.PlayTo(warm, kFramesPerStage * 5)) return state.SkipWithError("the autoplayer did not reach stage 3");
    const long long catchesWanted = Smoke() ? 2 : 12;
    long long betweenFrames = 0, betweenAllocations = 0, framesAllocating = 0, catchFrames = 0, catchAllocations = 0;
    long long playerAllocations = 0;
    for (auto _ : state) {
        const long long start = session.Climbed();
        for (long long f = 0; f < kFramesPerStage * catchesWanted && session.Climbed() - start < catchesWanted; ++f) {
            const bench::FrameSample s = session.Frame(false);
            playerAllocations += s.playerAllocations;
            if (s.caught) {
                ++catchFrames;
                catchAllocations += s.allocations;
            } else {
                ++betweenFrames;
                betweenAllocations += s.allocations;
                framesAllocating += s.allocations > 0 ? 1 : 0;
            }
        }
    }
    state.counters["per_frame_between_catches"] =
        betweenFrames ? static_cast<double>(betweenAllocations) / static_cast<double>(betweenFrames) : 0;
    state.counters["frames_allocating_pct"] =
        betweenFrames ? 100.0 * static_cast<double>(framesAllocating) / static_cast<double>(betweenFrames) : 0;
    state.counters["per_catch"] = catchFrames ? static_cast<double>(catchAllocations) / static_cast<double>(catchFrames) : 0;
    state.counters["catches"] = static_cast<double>(catchFrames);
    state.counters["autoplayer_total"] = static_cast<double>(playerAllocations);
}
BENCHMARK(BM_Allocations)->Iterations(1)->Unit(benchmark::kMillisecond);

// A long climb over many runs (the autoplayer restarts from the result panel): allocations per
// stage, and resident memory at a tenth of the way against the end (flat when nothing leaks).
void BM_LongClimb(benchmark::State& state) {
    const long long stages = Smoke() ? 20 : 1000;
    bench::GameSession session(kSeed);
    if (!session.Ok()) return state.SkipWithError("the game could not start");
    long long allocations = 0, rssTenth = 0, frames = 0;
    bool stuck = false;
    for (auto _ : state) {
        long long lastClimb = 0, sinceClimb = 0;
        while (session.Climbed() < stages) {
            const bench::FrameSample s = session.Frame(false);
            allocations += s.allocations;
            ++frames;
            if (session.Climbed() != lastClimb) {
                lastClimb = session.Climbed();
                sinceClimb = 0;
                if (rssTenth == 0 && lastClimb >= stages / 10) rssTenth = StatusKb("VmRSS");
            } else if (++sinceClimb > kFramesPerStage * 3) {
                stuck = true;
                break;
            }
        }
    }
    if (stuck) return state.SkipWithError("no catch for three minutes of play");
    state.counters["stages"] = static_cast<double>(session.Climbed());
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["allocations_per_stage"] = static_cast<double>(allocations) / static_cast<double>(session.Climbed());
    state.counters["rss_tenth_kb"] = static_cast<double>(rssTenth);
    state.counters["rss_end_kb"] = static_cast<double>(StatusKb("VmRSS"));
    state.counters["peak_rss_kb"] = static_cast<double>(StatusKb("VmHWM"));
}
BENCHMARK(BM_LongClimb)->Iterations(1)->Unit(benchmark::kMillisecond);

// Start-up of the real executable: process start to the end of its first presented frame
// (it quits after that frame), headless; the median of several launches.
void BM_StartUp(benchmark::State& state) {
    const int runs = Smoke() ? 3 : 20;
    char dir[] = "/tmp/upswing-start-XXXXXX";
    if (!mkdtemp(dir)) return state.SkipWithError("no temporary directory");
    std::vector<double> ms;
    for (auto _ : state) {
        for (int i = 0; i < runs; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const pid_t pid = fork();
            if (pid == 0) {
                execl(UPSWING_BINARY, UPSWING_BINARY, "--headless", "--seed", "1", "--max-frames", "1", "--data-dir",
                      dir, static_cast<char*>(nullptr));
                _exit(127);
            }
            int status = 0;
            waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return state.SkipWithError("the game did not start");
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    state.counters["median_ms"] = Median(ms);
    state.counters["runs"] = static_cast<double>(ms.size());
    const std::string rm = std::string("rm -rf ") + dir;
    if (std::system(rm.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir);
}
BENCHMARK(BM_StartUp)->Iterations(1)->Unit(benchmark::kMillisecond);

// The console's report, remembering whether any benchmark failed (so the smoke run can fail).
class CheckingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) failed_ = failed_ || run.error_occurred;
        ConsoleReporter::ReportRuns(runs);
    }
    bool Failed() const { return failed_; }

private:
    bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    CheckingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
