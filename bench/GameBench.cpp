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
#include "core/Names.hpp"
#include "engine/audio/SoundBank.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/UIManager.hpp"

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
void Isolated(benchmark::State& state,
              const std::function<std::string(bench::GameSession&, Figures&)>& measure, bool window = false,
              std::uint64_t seed = kSeed) {
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) return state.SkipWithError("no pipe");
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            std::string error;
            Figures figures;
            {
                bench::GameSession session(seed, window);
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
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return state.SkipWithError("the measuring child failed");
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

// Frame costs at a stage of one run, side by side on one stretch of play, in two named measures:
//   warm         frames without drawing, one after another (what a frame of game logic costs);
//   alternating  frames without drawing, each after a frame drawn to the software target (so with
//                the caches the drawing left behind), and the drawn frames themselves.
// Each frame's time inside Box2D's Step is taken beside it; the ratios are medians of one run. Both
// times are without the stopwatches' own clock reads (GameSession), whose cost is `clock_read_ns`.
struct FrameCosts {
    std::vector<double> warm, warmSteps, plain, plainSteps, drawn;
    void AddWarm(const bench::FrameSample& a) {
        warm.push_back(a.gameNs);
        if (a.box2dNs > 0) warmSteps.push_back(a.box2dNs);
    }
    void AddPair(const bench::FrameSample& a, const bench::FrameSample& b) {
        plain.push_back(a.gameNs);
        if (a.box2dNs > 0) plainSteps.push_back(a.box2dNs);
        drawn.push_back(b.gameNs);
    }
    void Report(Figures& f) const {
        const double frame = Median(warm), step = Median(warmSteps);
        const double alt = Median(plain), altStep = Median(plainSteps), draw = Median(drawn);
        f["warm_frame_us"] = frame / 1e3;
        f["warm_step_us"] = step / 1e3;
        f["warm_frame_per_step"] = step > 0 ? frame / step : 0;
        f["alt_frame_us"] = alt / 1e3;
        f["alt_step_us"] = altStep / 1e3;
        f["alt_frame_per_step"] = altStep > 0 ? alt / altStep : 0;
        f["drawn_frame_us"] = draw / 1e3;
        f["drawn_per_warm"] = frame > 0 ? draw / frame : 0;
        f["frames"] = static_cast<double>(warm.size() + plain.size() + drawn.size());
    }
};

// A stage the autoplayer climbs to: played for real, and measured until the run ends.
std::string ClimbedStage(bench::GameSession& session, long long stage, int frames, Figures& f) {
    if (!session.PlayTo(stage, kFramesPerStage * (stage + 2)))
        return "the autoplayer did not reach the stage in one run";
    FrameCosts costs;
    f["ball_scale"] = bench::LateStage::BallScale();
    int tried = 0;
    // Frames of play only, until the run ends (the menus and the loading scene are another cost).
    for (int i = 0; i < frames && session.Stage() >= stage; ++i, ++tried) {
        const bench::FrameSample a = session.Frame(false);
        if (a.inPlay && !a.caught && !a.runEnded) costs.AddWarm(a);
    }
    for (int i = 0; i < frames / 2 && session.Stage() >= stage; ++i, tried += 2) {
        const bench::FrameSample a = session.Frame(false);
        const bench::FrameSample b = session.Frame(true);
        if (a.inPlay && b.inPlay && !a.caught && !a.runEnded) costs.AddPair(a, b);
    }
    if (costs.warm.empty() || costs.plain.empty()) return "the run ended before both measures had frames";
    if (costs.warmSteps.empty()) return "no step of Box2D was timed (the physics world's step timing is off)";
    costs.Report(f);
    f["clock_read_ns"] = session.ClockReadNs();
    f["constructed"] = 0;
    f["set_ups"] = 0;
    f["regrown"] = 0;
    f["frames_regrown_ball"] = 0;
    f["frames_tried"] = tried;
    f["stage_end"] = static_cast<double>(session.Stage());
    return {};
}

// A late stage SET UP rather than climbed, when the climb fell short (see LateStage): a run climbs
// to `climbed` for real, the stage count and the ball's size are set, and the game's next catch
// makes the stage. Only frames of that state count: a ball of its stage's climbed size at the
// stage or beyond. When it ends (the run lost, or a revive's fresh ball) a new one is set up.
std::string ConstructedStage(bench::GameSession& session, long long stage, long long climbed, int frames,
                             Figures& f) {
    constexpr int kMaxSetUps = 12;
    bench::LateStage late(session, stage, climbed);
    FrameCosts costs;
    int tried = 0;
    long long regrownFrames = 0;
    // Warm frames first, then alternating ones, each measure `frames` frames long.
    while (tried < 2 * frames) {
        if (!late.Holds()) {
            if (late.Constructions() + late.Regrown() >= kMaxSetUps) break;
            if (!late.Reach(kFramesPerStage * (climbed + 2))) break;
            if (f.count("ball_scale") == 0) f["ball_scale"] = bench::LateStage::BallScale();
        }
        const bool warm = tried < frames;
        const bench::FrameSample a = late.Frame(false);
        const bench::FrameSample b = warm ? bench::FrameSample{} : late.Frame(true);
        tried += warm ? 1 : 2;
        if (!a.inPlay || a.caught || a.runEnded || (!warm && !b.inPlay) || !late.Holds()) continue;
        if (warm) {
            costs.AddWarm(a);
        } else {
            costs.AddPair(a, b);
        }
        if (late.BallRegrown()) regrownFrames += warm ? 1 : 2;
    }
    if (costs.warm.empty() || costs.plain.empty()) return "the late stage could not be set up";
    if (costs.warmSteps.empty()) return "no step of Box2D was timed (the physics world's step timing is off)";
    costs.Report(f);
    f["clock_read_ns"] = session.ClockReadNs();
    f["constructed"] = 1;
    f["set_ups"] = static_cast<double>(late.Constructions());
    f["regrown"] = static_cast<double>(late.Regrown());
    f["frames_regrown_ball"] = static_cast<double>(regrownFrames);
    f["frames_tried"] = tried;
    f["stage_end"] = static_cast<double>(session.Stage());
    return {};
}

// A late stage (50) is climbed when the autoplayer's run gets there (seed 1's first run does),
// and set up only when it does not; the counters say which (`constructed` 0 or 1, with how many
// set-ups the frames came from). The smoke run takes the set-up path from a short climb, so that
// the fallback keeps working.
void BM_FrameAtStage(benchmark::State& state) {
    const long long wanted = state.range(0);
    const bool late = wanted > bench::LateStage::kClimbed;
    const long long climbed = Smoke() ? 2 : bench::LateStage::kClimbed;
    const long long stage = !Smoke() ? wanted : late ? 5 : std::min<long long>(wanted, 2);
    const int frames = Smoke() ? 120 : 1800;
    Isolated(state, [=](bench::GameSession& session, Figures& f) -> std::string {
        if (!late) return ClimbedStage(session, stage, frames, f);
        if (!Smoke()) {
            const std::string why = ClimbedStage(session, stage, frames, f);
            if (why.empty()) return why;
            f.clear();
            f["climb_failed"] = 1;
        }
        return ConstructedStage(session, stage, climbed, frames, f);
    });
}
BENCHMARK(BM_FrameAtStage)->Arg(1)->Arg(10)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond);

// Catch frames against the median frame of play, over many catches of a long climb (the autoplayer
// restarts from the result panel): every frame of play without drawing (the frame a run ends in
// left out), catches apart. The heaviest frame that was not a catch is reported beside them (on a
// busy machine a frame the scheduler interrupted), with the 99.9th percentile, which such
// interruptions barely move; and the catches at stage 10 or later on their own.
void BM_CatchFrame(benchmark::State& state) {
    const long long catchesWanted = Smoke() ? 3 : 120;
    Isolated(state, [catchesWanted](bench::GameSession& session, Figures& f) -> std::string {
        if (!session.PlayTo(1, kFramesPerStage)) return "no run began";
        // quiet: the frames of play that do no known heavy work (not the frame after a catch, not a
        // press or a release), which frame_profile.sh finds all but a few under twice the median in
        // instructions: their tail is the timer's and the machine's, not the game's.
        std::vector<double> frames, catches, lateCatches, quiet;
        const long long start = session.Climbed();
        long long sinceCatch = 0;
        while (session.Climbed() - start < catchesWanted) {
            const bench::FrameSample s = session.Frame(false);
            if (s.caught) {
                catches.push_back(s.gameNs);
                if (s.stage >= 10) lateCatches.push_back(s.gameNs);
                sinceCatch = 0;
            } else if (s.inPlay && !s.runEnded) {
                frames.push_back(s.gameNs);
                if (sinceCatch != 1 && !s.touched) quiet.push_back(s.gameNs);
            }
            if (++sinceCatch > kFramesPerStage * 3) return "no catch for three minutes of play";
        }
        const double median = Median(frames);
        if (median <= 0) return "no frame of play";
        f["median_frame_us"] = median / 1e3;
        f["catches"] = static_cast<double>(catches.size());
        f["catch_median_us"] = Median(catches) / 1e3;
        f["catch_per_median"] = Median(catches) / median;
        f["catch_max_per_median"] = *std::max_element(catches.begin(), catches.end()) / median;
        std::sort(frames.begin(), frames.end());
        f["other_max_per_median"] = frames.back() / median;
        f["other_p999_per_median"] = frames[frames.size() * 999 / 1000] / median;
        std::sort(quiet.begin(), quiet.end());
        if (!quiet.empty()) f["quiet_p999_per_median"] = quiet[quiet.size() * 999 / 1000] / median;
        f["catches_stage10_up"] = static_cast<double>(lateCatches.size());
        f["catch10_per_median"] = lateCatches.empty() ? 0 : Median(lateCatches) / median;
        f["frames"] = static_cast<double>(frames.size());
        return {};
    });
}
BENCHMARK(BM_CatchFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// Drawing a frame of play at stage 10 (540x960) against an empty frame (the target cleared, nothing
// drawn), both presented, alternating on one stretch of play; a frame of the game (not drawn) runs
// between samples so the picture moves. `window`: into a real window through SDL's accelerated
// renderer (set SDL_RENDER_DRIVER to choose one); otherwise the headless software target.
void Draw(benchmark::State& state, bool window) {
    const long long stage = Smoke() ? 2 : 10;
    const int samples = Smoke() ? 20 : 600;
    Isolated(
        state,
        [=](bench::GameSession& session, Figures& f) -> std::string {
            engine::Renderer& r = session.Game().Renderer();
            if (window && r.Headless()) return "no window could be made";
            if (!session.PlayTo(stage, kFramesPerStage * (stage + 2)))
                return "the autoplayer did not reach the stage";
            using Clock = std::chrono::steady_clock;
            auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
            std::vector<double> drawn, empty;
            double sprites = 0, meshes = 0, triangles = 0, culled = 0;
            for (int i = 0; i < samples && session.Stage() >= stage; ++i) {
                session.Frame(false);
                for (int k = 0; k < 2; ++k) {
                    const bool scene = (k == 0) == (i % 2 == 0);  // which goes first alternates
                    const auto t0 = Clock::now();
                    if (scene) {
                        r.RenderScene(0.0f);
                    } else {
                        r.RenderEmpty();
                    }
                    r.Present();
                    (scene ? drawn : empty).push_back(ms(Clock::now() - t0));
                    if (!scene) continue;
                    const engine::DrawStats& st = r.LastDrawStats();
                    sprites += st.sprites;
                    meshes += st.meshes;
                    triangles += st.triangles;
                    culled += st.culled;
                }
            }
            if (drawn.empty()) return "no frame drawn";
            const double n = static_cast<double>(drawn.size());
            const double d = Median(drawn), e = Median(empty);
            f["draw_ms"] = d;
            f["draw_min_ms"] = *std::min_element(drawn.begin(), drawn.end());
            f["empty_ms"] = e;
            f["draw_per_empty"] = e > 0 ? d / e : 0;
            f["draw_over_empty_ms"] = d - e;
            f["samples"] = n;
            f["sprites"] = sprites / n;
            f["meshes"] = meshes / n;
            f["triangles"] = triangles / n;
            f["culled"] = culled / n;
            f["opengl"] = r.DriverName() == "opengl" ? 1 : 0;
            return {};
        },
        window);
}
void BM_DrawSoftware(benchmark::State& state) {
    Draw(state, false);
}
BENCHMARK(BM_DrawSoftware)->Iterations(1)->Unit(benchmark::kMillisecond);
// Registered in main() only when there is a display to open a window on.
void BM_DrawWindow(benchmark::State& state) {
    Draw(state, true);
}

// Every frame drawn to the software target at 540x960 from the game's first, as a player sees
// them, over a climb of several runs (the autoplayer goes from the menu to play, and from the
// result panel to the next run): the whole frame's time (the game's logic and its drawing, the
// autoplayer's share left out: it is the instrument), by what is on screen: the first frame; the
// menu (main scene); the result panel; other frames with no ball in play (loading, the
// second-chance offer); and frames of play, catches included, whose 99.9th percentile counts.
// The median and the worst of each, and the share of the target drawn again (a frame that
// changes nothing draws nothing).
void BM_DrawScreens(benchmark::State& state) {
    const long long catchesWanted = Smoke() ? 2 : 60;
    Isolated(state, [catchesWanted](bench::GameSession& session, Figures& f) -> std::string {
        std::map<std::string, std::vector<double>> ms;
        std::map<std::string, double> drawn;
        const engine::Renderer& renderer = session.Game().Renderer();
        const double target = static_cast<double>(renderer.Width()) * renderer.Height();
        const bool log = std::getenv("UPSWING_DRAW_LOG") != nullptr;
        for (long long i = 0; i < kFramesPerStage * catchesWanted && session.Climbed() < catchesWanted; ++i) {
            const bool menu = engine::Scenes().IsLoaded(names::scene::kMain);
            const bench::FrameSample s = session.Frame(true);
            const double t = s.gameNs / 1e6;
            const bool result = engine::UIManager::IsVisible(names::panel::kResult, names::scene::kStage);
            const char* what = i == 0     ? "first"
                               : s.inPlay ? "play"
                               : menu     ? "menu"
                               : result   ? "result"
                                          : "other";
            ms[what].push_back(t);
            drawn[what] += static_cast<double>(renderer.LastDrawStats().pixelsDrawn) / target;
            if (log)
                std::fprintf(stderr, "draw_log %lld %s %.3f %.3f %d sprites %d meshes %d triangles %d\n", i,
                             what, t, static_cast<double>(renderer.LastDrawStats().pixelsDrawn) / target,
                             renderer.LastDrawStats().whole ? 1 : 0, renderer.LastDrawStats().sprites,
                             renderer.LastDrawStats().meshes, renderer.LastDrawStats().triangles);
        }
        if (ms["play"].empty() || ms["menu"].empty()) return "no menu or no play drawn";
        for (auto& [what, v] : ms) {
            std::sort(v.begin(), v.end());
            f[what + "_median_ms"] = v[v.size() / 2];
            f[what + "_max_ms"] = v.back();
            f[what + "_frames"] = static_cast<double>(v.size());
            f[what + "_drawn_share"] = drawn[what] / static_cast<double>(v.size());
        }
        const std::vector<double>& play = ms["play"];
        f["play_p999_ms"] = play[play.size() * 999 / 1000];
        f["catches"] = static_cast<double>(session.Climbed());
        return {};
    });
}
BENCHMARK(BM_DrawScreens)->Iterations(1)->Unit(benchmark::kMillisecond);

// Texture uploads in steady play: every frame drawn to the software target from the start, as a
// player sees them, and counted from stage 3 over a span of catches: what the renderer sent to
// textures (the shape atlas's updates, new textures such as text) in the frames of play between
// catches, the catch frames apart. UPSWING_UPLOAD_LOG: each uploading frame on stderr.
void BM_TextureUploads(benchmark::State& state) {
    const long long catchesWanted = Smoke() ? 2 : 40;
    Isolated(state, [catchesWanted](bench::GameSession& session, Figures& f) -> std::string {
        for (long long i = 0; i < kFramesPerStage * 5 && session.Stage() < 3; ++i) session.Frame(true);
        if (session.Stage() < 3) return "the autoplayer did not reach stage 3";
        const engine::Renderer& r = session.Game().Renderer();
        const bool log = std::getenv("UPSWING_UPLOAD_LOG") != nullptr;
        long long between = 0, uploads = 0, pixels = 0, bakes = 0, uploading = 0, catchUploads = 0,
                  catchPixels = 0, catchFrames = 0;
        const long long start = session.Climbed();
        for (long long i = 0;
             i < kFramesPerStage * catchesWanted && session.Climbed() - start < catchesWanted; ++i) {
            const engine::UploadStats before = r.Uploads();
            const bench::FrameSample s = session.Frame(true);
            const engine::UploadStats after = r.Uploads();
            const long long u = after.uploads - before.uploads, px = after.pixels - before.pixels;
            if (s.caught) {
                ++catchFrames;
                catchUploads += u;
                catchPixels += px;
            } else if (s.inPlay && !s.runEnded) {
                ++between;
                uploads += u;
                pixels += px;
                bakes += after.bakes - before.bakes;
                uploading += u > 0 ? 1 : 0;
                if (log && u > 0)
                    std::fprintf(stderr, "upload frame %lld stage %lld uploads %lld pixels %lld bakes %lld\n",
                                 session.Frames() - 1, s.stage, u, px, after.bakes - before.bakes);
            }
        }
        if (catchFrames == 0 || between == 0) return "no catch while measuring";
        f["frames_between_catches"] = static_cast<double>(between);
        f["uploads_between"] = static_cast<double>(uploads);
        f["frames_uploading"] = static_cast<double>(uploading);
        f["pixels_per_frame_between"] = static_cast<double>(pixels) / static_cast<double>(between);
        f["bakes_between"] = static_cast<double>(bakes);
        f["catches"] = static_cast<double>(catchFrames);
        f["uploads_per_catch"] = static_cast<double>(catchUploads) / static_cast<double>(catchFrames);
        f["pixels_per_catch"] = static_cast<double>(catchPixels) / static_cast<double>(catchFrames);
        return {};
    });
}
BENCHMARK(BM_TextureUploads)->Iterations(1)->Unit(benchmark::kMillisecond);

// Heap allocations per frame once the pools are warm, over 60,000 frames of one seed's game (the
// benchmark runs seeds 1 to 6, each in its own process; the autoplayer restarts from the result
// panel, so this spans many runs and about 250 catches): frames of play between catches from stage
// 3 on (a ball on the stage; menus, loading, the frame a run ends in and the catch frames apart),
// and catch frames. The autoplayer's own are counted apart. UPSWING_ALLOC_TRACE=1 prints the call
// stack of every allocation the game makes in those frames.
void BM_Allocations(benchmark::State& state) {
    const long long frames = Smoke() ? 2000 : 60000;
    const auto seed = static_cast<std::uint64_t>(state.range(0));
    Isolated(
        state,
        [frames](bench::GameSession& session, Figures& f) -> std::string {
            if (!session.PlayTo(3, kFramesPerStage * 5)) return "the autoplayer did not reach stage 3";
            long long between = 0, betweenAllocations = 0, allocating = 0, catchFrames = 0,
                      catchAllocations = 0, playerAllocations = 0, maxBetween = 0;
            for (long long i = 0; i < frames; ++i) {
                const bench::FrameSample s = session.Frame(false);
                playerAllocations += s.playerAllocations;
                if (s.caught) {
                    ++catchFrames;
                    catchAllocations += s.allocations;
                } else if (s.inPlay && !s.runEnded && s.stage >= 3) {
                    ++between;
                    betweenAllocations += s.allocations;
                    allocating += s.allocations > 0 ? 1 : 0;
                    maxBetween = std::max(maxBetween, s.allocations);
                }
            }
            if (catchFrames == 0 || between == 0) return "no catch while measuring";
            f["frames"] = static_cast<double>(frames);
            f["frames_between_catches"] = static_cast<double>(between);
            f["per_frame_between_catches"] =
                static_cast<double>(betweenAllocations) / static_cast<double>(between);
            f["frames_allocating"] = static_cast<double>(allocating);
            f["max_in_a_frame_between"] = static_cast<double>(maxBetween);
            f["per_catch"] = static_cast<double>(catchAllocations) / static_cast<double>(catchFrames);
            f["catches"] = static_cast<double>(catchFrames);
            f["autoplayer_total"] = static_cast<double>(playerAllocations);
            return {};
        },
        false, seed);
}
BENCHMARK(BM_Allocations)->DenseRange(1, 6)->Iterations(1)->Unit(benchmark::kMillisecond);

// A long climb over many runs (the autoplayer restarts from the result panel): allocations per
// stage, and resident memory a tenth of the way in against the end (flat when nothing leaks).
// BM_LongClimb is headless (no window, frames not drawn); BM_LongClimbWindow, registered when there
// is a display, plays in a real window through SDL's accelerated renderer and draws every frame.
// A run that starts with touches still switched off by the last one's fling (the play scene does
// not switch them back on) gets them switched on here, and the count of those is reported.
void LongClimb(benchmark::State& state, bool window) {
    const long long stages = Smoke() ? 5 : 1000;
    Isolated(
        state,
        [stages, window](bench::GameSession& session, Figures& f) -> std::string {
            long long allocations = 0, frames = 0, sinceClimb = 0, last = 0, restarts = 0, touchFixes = 0;
            double rssTenth = 0;
            long long stageBefore = session.Stage();
            while (session.Climbed() < stages) {
                const bench::FrameSample s = session.Frame(window);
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
            f["allocations_per_stage"] =
                static_cast<double>(allocations) / static_cast<double>(session.Climbed());
            f["rss_tenth_kb"] = rssTenth;
            f["rss_end_kb"] = StatusKb("VmRSS");
            f["peak_rss_kb"] = StatusKb("VmHWM");
            f["rss_growth_pct"] = rssTenth > 0 ? 100.0 * (f["rss_end_kb"] - rssTenth) / rssTenth : 0;
            return {};
        },
        window);
}
void BM_LongClimb(benchmark::State& state) {
    LongClimb(state, false);
}
BENCHMARK(BM_LongClimb)->Iterations(1)->Unit(benchmark::kMillisecond);

// Registered in main() only when there is a display to open a window on.
void BM_LongClimbWindow(benchmark::State& state) {
    LongClimb(state, true);
}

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
                execl(UPSWING_BINARY, UPSWING_BINARY, "--headless", "--seed", "1", "--max-frames", "1",
                      "--data-dir", dir, static_cast<char*>(nullptr));
                _exit(127);
            }
            int status = 0;
            waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                return state.SkipWithError("the game did not start");
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    state.counters["median_ms"] = Median(ms);
    state.counters["runs"] = static_cast<double>(ms.size());
    const std::string rm = std::string("rm -rf ") + dir;
    if (std::system(rm.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir);
}
BENCHMARK(BM_StartUp)->Iterations(1)->Unit(benchmark::kMillisecond);

// Making every sound of a fresh bank, as a game with an audio device does on its synthesis thread
// (a headless game makes none): the best and the median of several banks.
void BM_SoundSynthesis(benchmark::State& state) {
    const int banks = Smoke() ? 2 : 15;
    std::vector<double> ms;
    for (auto _ : state) {
        for (int i = 0; i < banks; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const engine::SoundBank bank;
            std::size_t samples = 0;
            for (const std::string& name : bank.Names()) samples += bank.Samples(name)->size();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            if (samples == 0) return state.SkipWithError("the bank made no sound");
        }
    }
    state.counters["best_ms"] = *std::min_element(ms.begin(), ms.end());
    state.counters["median_ms"] = Median(ms);
}
BENCHMARK(BM_SoundSynthesis)->Iterations(1)->Unit(benchmark::kMillisecond);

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
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        benchmark::RegisterBenchmark("BM_DrawWindow", BM_DrawWindow)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_LongClimbWindow", BM_LongClimbWindow)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    CheckingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
