// What a verification costs: the server's whole check of a 50-stage run (read the replay, check
// its build and caps, play it in a fresh runtime, compare the stage) beside the floor, a plain
// headless replay of the same run. The run is recorded first by the game itself (the autoplayer's
// last finished run of seed 1 within 60,000 frames: 50 stages).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/automation/Replay.hpp"
#include "replay/ReplayGame.hpp"
#include "server/ReplayVerifier.hpp"

namespace {

const std::string& RecordedRun() {
    static const std::string text = [] {
        const std::string path = "/tmp/upswing-verify-bench-" + std::to_string(getpid()) + ".json";
        const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + UPSWING_BINARY +
                                " --headless --autoplay --seed 1 --max-frames 60000 --data-dir " + path +
                                ".d --record " + path + " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) {
            std::fprintf(stderr, "could not record the run: %s\n", cmd.c_str());
            std::exit(1);
        }
        std::ifstream in(path);
        std::stringstream all;
        all << in.rdbuf();
        std::remove(path.c_str());
        std::error_code ec;
        std::filesystem::remove_all(path + ".d", ec);
        return all.str();
    }();
    return text;
}

void BM_Verify(benchmark::State& state) {
    server::ReplayVerifier verifier({1LL << 21, 60000, 4});
    std::int64_t score = 0;
    for (auto _ : state) {
        const server::Verdict v = verifier.Verify(RecordedRun());
        if (v.outcome != server::Verdict::Outcome::Verified) {
            state.SkipWithError(("not verified: " + v.reason).c_str());
            return;
        }
        score = v.score;
    }
    state.counters["stages"] = static_cast<double>(score);
}

void BM_PlainReplay(benchmark::State& state) {
    engine::Replay replay;
    std::string error;
    if (!engine::Replay::Read(RecordedRun(), &replay, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::int64_t stages = 0;
    for (auto _ : state) stages = Tarvel::Replays::PlayReplay(replay).stages;
    state.counters["stages"] = static_cast<double>(stages);
}

// Alternating, so both see the same machine.
BENCHMARK(BM_PlainReplay)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Verify)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
