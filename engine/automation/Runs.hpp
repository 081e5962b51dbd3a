#pragma once
// What the game tells the engine about its runs, so every run can be recorded and played again:
// one begins (the random streams take its seed), asks a question whose answer comes from outside
// the simulation (is a video ready?), ends with its stage count. With a replay playing, the seed
// and the answers are the recording's; otherwise the recorder, when there is one, keeps them.
#include <cstdint>
#include <string>

namespace engine {

class Runs {
public:
    // A run begins in this frame. Returns its seed, with both random streams seeded from it.
    static std::uint64_t Begin();
    // The answer to use for `name`: the recording's when a replay plays, else `live` (recorded).
    static bool Decide(const std::string& name, bool live);
    // The run in progress ended in this frame with `stages`.
    static void End(std::int64_t stages);
};

}  // namespace engine
