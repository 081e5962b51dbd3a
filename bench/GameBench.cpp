// The running game under the autoplayer, measured side by side in one run. By hand (Release):
//   SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build/bench/upswing_bench
// UPSWING_BENCH_SMOKE=1 shortens every run to a quick check that the measurements work.
// Each benchmark plays a fresh game in a child process: the game's singletons live as long as a
// process, so a second game in the same process would not start clean. The child reports its
// figures as counters; the time column is the child's whole run.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/GameSession.hpp"
#include "bench/LateStage.hpp"
#include "engine/input/TouchGestures.hpp"

namespace {

using Figures = std::map<std::string, double>;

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
double StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) == 0) return std::atof(line.c_str() + prefix.size());
    }
    return 0;
}

// Runs `measure` on a fresh game in a child process and turns its figures into counters. A figure
// named "error" (its text in "error_text") fails the benchmark.
void Isolated(benchmark::State& state, const std::function<std::string(bench::GameSession&, Figures&)>& measure) {
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) return state.SkipWithError("no pipe");
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            std::string error;
            Figures figures;
            {
                bench::GameSession session(kSeed);
                error = session.Ok() ? measure(session, figures) : "the game could not start";
            }
            std::ostringstream out;
            out.precision(10);
            if (!error.empty()) out << "!" << error << "\n";
            for (const auto& [key, value] : figures) out << key << " " << value << "\n";
            const std::string text = out.str();
            const ssize_t n = write(fds[1], text.data(), text.size());
            _exit(n == static_cast<ssize_t>(text.size()) ? 0 : 1);
        }
        close(fds[1]);
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return state.SkipWithError("the measuring child failed");
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] == '!') {
                static std::string error;  // SkipWithError keeps the pointer
                error = line.substr(1);
                state.SkipWithError(error.c_str());
                continue;
            }
            std::istringstream kv(line);
            std::string key;
            double value = 0;
            if (kv >> key >> value) state.counters[key] = value;
        }
    }
}

// Frame costs at a stage of one run: frames without and with drawing alternate, so both are
// measured side by side on the same stretch of play, with Box2D's Step of each frame beside them;
// and the catch frames against the median frame.
struct FrameCosts {
    std::vector<double> plain, drawn, steps, catches;
    void Add(const bench::FrameSample& a, const bench::FrameSample& b) {
        plain.push_back(a.gameNs);
        drawn.push_back(b.gameNs);
        if (a.box2dNs > 0) steps.push_back(a.box2dNs);
        if (b.box2dNs > 0) steps.push_back(b.box2dNs);
        if (a.caught) catches.push_back(a.gameNs);
    }
    void Report(Figures& f) const {
        const double frame = Median(plain), draw = Median(drawn), step = Median(steps);
        f["frame_us"] = frame / 1e3;
        f["draw_frame_us"] = draw / 1e3;
        f["box2d_step_us"] = step / 1e3;
        // Box2D times its Step to the whole microsecond; the mean of many steps is finer than that.
        f["box2d_step_mean_us"] = Mean(steps) / 1e3;
        f["frame_per_step"] = step > 0 ? frame / step : 0;
        f["draw_per_frame"] = frame > 0 ? draw / frame : 0;
        f["catches"] = static_cast<double>(catches.size());
        f["catch_per_median"] = catches.empty() || frame <= 0 ? 0 : Mean(catches) / frame;
        f["frames"] = static_cast<double>(plain.size() + drawn.size());
    }
};

// A stage the autoplayer climbs to: played for real, and measured until the run ends.
std::string ClimbedStage(bench::GameSession& session, long long stage, int pairs, Figures& f) {
    if (!session.PlayTo(stage, kFramesPerStage * (stage + 2))) return "the autoplayer did not reach the stage in one run";
    FrameCosts costs;
    f["ball_scale"] = bench::LateStage::BallScale();
    int tried = 0;
    // Frames of play only, until the run ends (the menus and the loading scene are another cost).
    for (; tried < pairs && session.Stage() >= stage; ++tried) {
        const bench::FrameSample a = session.Frame(false);
        const bench::FrameSample b = session.Frame(true);
        if (a.inPlay && b.inPlay) costs.Add(a, b);
    }
    costs.Report(f);
    f["constructed"] = 0;
    f["set_ups"] = 0;
    f["regrown"] = 0;
    f["frames_regrown_ball"] = 0;
    f["pairs_tried"] = tried;
    f["stage_end"] = static_cast<double>(session.Stage());
    return {};
}

// A stage beyond the autoplayer's reach, SET UP rather than climbed (see LateStage): a run climbs
// to `climbed` for real, the stage count and the ball's size are set, and the game's next catch
// makes the stage. Only frames of that state count: a ball of its stage's climbed size at the
// stage or beyond. When it ends (the run lost, or a revive's fresh ball) a new one is set up.
std::string ConstructedStage(bench::GameSession& session, long long stage, long long climbed, int pairs, Figures& f) {
    constexpr int kMaxSetUps = 12;
    bench::LateStage late(session, stage, climbed);
    FrameCosts costs;
    int tried = 0;
    long long regrownFrames = 0;
    while (tried < pairs) {
        if (!late.Holds()) {
            if (late.Constructions() + late.Regrown() >= kMaxSetUps) break;
            if (!late.Reach(kFramesPerStage * (climbed + 2))) break;
            if (f.count("ball_scale") == 0) f["ball_scale"] = bench::LateStage::BallScale();
        }
        const bench::FrameSample a = late.Frame(false);
        const bench::FrameSample b = late.Frame(true);
        ++tried;
        if (!a.inPlay || !b.inPlay || !late.Holds()) continue;
        costs.Add(a, b);
        if (late.BallRegrown()) regrownFrames += 2;
    }
    if (costs.plain.empty()) return "the late stage could not be set up";
    costs.Report(f);
    f["constructed"] = 1;
    f["set_ups"] = static_cast<double>(late.Constructions());
    f["regrown"] = static_cast<double>(late.Regrown());
    f["frames_regrown_ball"] = static_cast<double>(regrownFrames);
    f["pairs_tried"] = tried;
    f["stage_end"] = static_cast<double>(session.Stage());
    return {};
}

// Stage 50 is beyond any autoplayer run: it is set up, not climbed, and its counters say so
// (`constructed` 1, with how many set-ups the frames came from).
void BM_FrameAtStage(benchmark::State& state) {
    const long long wanted = state.range(0);
    const bool late = wanted > bench::LateStage::kClimbed;
    // The smoke run sets up a late stage too, from a short climb.
    const long long climbed = Smoke() ? 2 : bench::LateStage::kClimbed;
    const long long stage = !Smoke() ? wanted : late ? 5 : std::min<long long>(wanted, 2);
    const int pairs = Smoke() ? 60 : 900;
    Isolated(state, [=](bench::GameSession& session, Figures& f) -> std::string {
        return late ? ConstructedStage(session, stage, climbed, pairs, f) : ClimbedStage(session, stage, pairs, f);
    });
}
BENCHMARK(BM_FrameAtStage)->Arg(1)->Arg(10)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond);

// Heap allocations per frame once the pools are warm: frames of play between catches (a ball on
// the stage; menus and loading apart), and catch frames. The autoplayer's own are counted apart.
void BM_Allocations(benchmark::State& state) {
    const long long catchesWanted = Smoke() ? 2 : 12;
    Isolated(state, [catchesWanted](bench::GameSession& session, Figures& f) -> std::string {
        if (!session.PlayTo(3, kFramesPerStage * 5)) return "the autoplayer did not reach stage 3";
        long long between = 0, betweenAllocations = 0, allocating = 0, catchFrames = 0, catchAllocations = 0,
                  playerAllocations = 0, maxBetween = 0;
        const long long start = session.Climbed();
        for (long long i = 0; i < kFramesPerStage * catchesWanted && session.Climbed() - start < catchesWanted; ++i) {
            const bench::FrameSample s = session.Frame(false);
            playerAllocations += s.playerAllocations;
            if (s.caught) {
                ++catchFrames;
                catchAllocations += s.allocations;
            } else if (s.inPlay) {
                ++between;
                betweenAllocations += s.allocations;
                allocating += s.allocations > 0 ? 1 : 0;
                maxBetween = std::max(maxBetween, s.allocations);
            }
        }
        if (catchFrames == 0) return "no catch while measuring";
        f["per_frame_between_catches"] = static_cast<double>(betweenAllocations) / static_cast<double>(between);
        f["frames_allocating_pct"] = 100.0 * static_cast<double>(allocating) / static_cast<double>(between);
        f["max_in_a_frame_between"] = static_cast<double>(maxBetween);
        f["per_catch"] = static_cast<double>(catchAllocations) / static_cast<double>(catchFrames);
        f["catches"] = static_cast<double>(catchFrames);
        f["autoplayer_total"] = static_cast<double>(playerAllocations);
        return {};
    });
}
BENCHMARK(BM_Allocations)->Iterations(1)->Unit(benchmark::kMillisecond);

// A long climb over many runs (the autoplayer restarts from the result panel): allocations per
// stage, and resident memory a tenth of the way in against the end (flat when nothing leaks).
// A run that starts with touches still switched off by the last one's fling (the play scene does
// not switch them back on) gets them switched on here, and the count of those is reported.
void BM_LongClimb(benchmark::State& state) {
    const long long stages = Smoke() ? 5 : 1000;
    Isolated(state, [stages](bench::GameSession& session, Figures& f) -> std::string {
        long long allocations = 0, frames = 0, sinceClimb = 0, last = 0, restarts = 0, touchFixes = 0;
        double rssTenth = 0;
        long long stageBefore = session.Stage();
        while (session.Climbed() < stages) {
            const bench::FrameSample s = session.Frame(false);
            if (s.stage < stageBefore) ++restarts;
            if (s.stage == 1 && stageBefore != 1 && !engine::TouchGestures::Get().Enabled()) {
                engine::TouchGestures::Get().SetEnabled(true);
                ++touchFixes;
            }
            stageBefore = s.stage;
            allocations += s.allocations;
            ++frames;
            if (session.Climbed() != last) {
                last = session.Climbed();
                sinceClimb = 0;
                if (rssTenth == 0 && last >= stages / 10) rssTenth = StatusKb("VmRSS");
            } else if (++sinceClimb > kFramesPerStage * 3) {
                f["stages"] = static_cast<double>(last);
                return "no catch for three minutes of play";
            }
        }
        f["runs"] = static_cast<double>(restarts + 1);
        f["touch_switched_on"] = static_cast<double>(touchFixes);
        f["stages"] = static_cast<double>(session.Climbed());
        f["frames"] = static_cast<double>(frames);
        f["allocations_per_stage"] = static_cast<double>(allocations) / static_cast<double>(session.Climbed());
        f["rss_tenth_kb"] = rssTenth;
        f["rss_end_kb"] = StatusKb("VmRSS");
        f["peak_rss_kb"] = StatusKb("VmHWM");
        return {};
    });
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
