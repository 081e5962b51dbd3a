// A frame of play against its floors, in one headless game under the autoplayer:
//   frame_floor stage S [PAIRS]   frames without drawing at stage S: warm (one after another) and
//                                 alternating with drawn frames, each beside Box2D's own step timed
//                                 from outside in the same frames
//   frame_floor catches N         every frame of play until N catches: the slowest catch frame and
//                                 the slowest frame of all against the median frame
// Stages past the autoplayer's reach are set up the way the benchmark does (LateStage).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/GameSession.hpp"
#include "bench/LateStage.hpp"

namespace {

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}
double Median(const std::vector<double>& v) {
    return Quantile(v, 0.5);
}

struct Series {
    std::vector<double> frame, step;
    void Add(const bench::FrameSample& s) {
        if (!s.inPlay || s.box2dNs <= 0) return;
        frame.push_back(s.gameNs);
        step.push_back(s.box2dNs);
    }
    void Print(const char* name) const {
        const double f = Median(frame), st = Median(step);
        std::printf("%-12s frames %5zu  frame %8.3f us  step %7.3f us  frame/step %6.2f\n", name,
                    frame.size(), f / 1e3, st / 1e3, st > 0 ? f / st : 0.0);
    }
};

int Stage(bench::GameSession& session, long long stage, int pairs) {
    constexpr long long kFramesPerStage = 60LL * 60;
    Series warm, alternating;
    auto measure = [&](auto frame, auto holds) {
        for (int i = 0; i < pairs && holds(); ++i) warm.Add(frame(false));
        for (int i = 0; i < pairs && holds(); ++i) {
            frame(true);
            alternating.Add(frame(false));
        }
    };
    if (stage > bench::LateStage::kClimbed) {
        bench::LateStage late(session, stage);
        for (int tries = 0; tries < 12 && warm.frame.size() + alternating.frame.size() < size_t(pairs);
             ++tries) {
            if (!late.Reach(kFramesPerStage * (bench::LateStage::kClimbed + 2))) break;
            measure([&](bool d) { return late.Frame(d); }, [&] { return late.Holds(); });
        }
    } else {
        if (!session.PlayTo(stage, kFramesPerStage * (stage + 2))) {
            std::fprintf(stderr, "frame_floor: stage %lld not reached\n", stage);
            return 1;
        }
        measure([&](bool d) { return session.Frame(d); }, [&] { return session.Stage() >= stage; });
    }
    std::printf("stage %lld\n", stage);
    warm.Print("warm");
    alternating.Print("alternating");
    return warm.frame.empty() ? 1 : 0;
}

int Catches(bench::GameSession& session, long long wanted) {
    std::vector<double> frames, catches;
    const long long start = session.Climbed();
    for (long long i = 0; i < 4000LL * wanted && session.Climbed() - start < wanted; ++i) {
        const bench::FrameSample s = session.Frame(false);
        if (!s.inPlay) continue;
        frames.push_back(s.gameNs);
        if (s.caught) catches.push_back(s.gameNs);
    }
    const double median = Median(frames);
    const double worstCatch = catches.empty() ? 0 : *std::max_element(catches.begin(), catches.end());
    const double worst = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
    long long over = 0;
    for (double f : frames) over += f > 2 * median ? 1 : 0;
    std::printf("catches %zu  frames %zu  median %.3f us\n", catches.size(), frames.size(), median / 1e3);
    std::printf("catch frame / median: median %.2f  p90 %.2f  max %.2f\n", Median(catches) / median,
                Quantile(catches, 0.9) / median, worstCatch / median);
    std::printf("any frame / median: p99 %.2f  p99.9 %.2f  max %.2f  frames over 2x %lld\n",
                Quantile(frames, 0.99) / median, Quantile(frames, 0.999) / median, worst / median, over);
    return catches.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const long long n = argc > 2 ? std::atoll(argv[2]) : 0;
    if ((mode != "stage" && mode != "catches") || n <= 0) {
        std::fprintf(stderr, "usage: frame_floor stage S [PAIRS] | frame_floor catches N\n");
        return 2;
    }
    bench::GameSession session(1);
    if (!session.Ok()) {
        std::fprintf(stderr, "frame_floor: the game could not start\n");
        return 1;
    }
    return mode == "stage" ? Stage(session, n, argc > 3 ? std::atoi(argv[3]) : 900) : Catches(session, n);
}
