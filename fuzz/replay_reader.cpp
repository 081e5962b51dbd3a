// The replay reader on arbitrary bytes: it refuses with a reason or accepts, and whatever it
// accepts is within its bounds and comes back the same through a write and a read.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/automation/Replay.hpp"
#include "fuzz/FuzzCheck.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::Replay;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Replay replay;
    std::string error;
    if (!Replay::Read(text, &replay, &error)) {
        FUZZ_CHECK(error.rfind("replay: ", 0) == 0 && error.size() > 8, "a refused replay has a reason");
        return 0;
    }
    FUZZ_CHECK(replay.Frames() >= 1 && replay.Frames() <= Replay::kMaxFrames, "the frame count is bounded");
    FUZZ_CHECK(replay.Frames() <= replay.Seconds() * Replay::kMaxFrameRate + 1.0 + 1e-6,
               "no more frames than the time allows");
    for (double d : replay.deltas)
        FUZZ_CHECK(std::isfinite(d) && d >= 0 && d <= Replay::kMaxDelta, "deltas bounded");
    std::int64_t last = 0;
    for (const auto& e : replay.events) {
        FUZZ_CHECK(e.frame >= last && e.frame < replay.Frames(), "events in frame order");
        FUZZ_CHECK(std::isfinite(e.pos.x) && std::isfinite(e.pos.y), "positions finite");
        last = e.frame;
    }
    Replay again;
    std::string againError;
    FUZZ_CHECK(Replay::Read(replay.Write(), &again, &againError), "a written replay reads back");
    FUZZ_CHECK(again == replay, "write and read change nothing");
    return 0;
}
