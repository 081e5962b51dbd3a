#pragma once
// A recorded run: what the simulation needs to play it again exactly (its seed, the screen and its
// changes, each frame's real seconds, every input event, focus and network changes, the outside
// decisions such as whether a revive was on offer), the build that recorded it, and the stage count
// it reached. Stored as versioned JSON (docs/replay.md); Read refuses anything else with a reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

struct ReplayEvent {
    // Down, Move, Up, Back, Wheel and Cancel (a lift the system took away) are input's own events;
    // Screen, Focus and Network are changes seen at the end of the frame and made again at the
    // start of that frame.
    enum class Kind { Down, Move, Up, Back, Wheel, Screen, Focus, Network, Cancel };
    std::int64_t frame = 0;  // of the run, from 0
    Kind kind = Kind::Down;
    int finger = 0;      // Down, Move, Up, Cancel
    Vec2 pos;            // top-left pixels: Down, Move, Up and Cancel (when hasPos), Wheel
    bool hasPos = true;  // an Up or a Cancel may come without a position
    Vec2 steps;          // Wheel
    int width = 0;       // Screen, pixels
    int height = 0;
    bool on = false;  // Focus, Network

    bool operator==(const ReplayEvent&) const = default;
};

// An answer from outside the simulation that the run depended on, asked by name in frame order.
struct ReplayDecision {
    std::int64_t frame = 0;
    std::string name;
    bool value = false;

    bool operator==(const ReplayDecision&) const = default;
};

struct Replay {
    static constexpr int kVersion = 1;
    static constexpr const char* kFormat = "upswing-replay";
    // Bounds the reader holds every file to: far beyond a real run, small enough for a server.
    static constexpr std::size_t kMaxBytes = 16 * 1024 * 1024;
    static constexpr std::int64_t kMaxFrames = 1 << 21;  // 9.7 hours at 60 frames a second
    static constexpr std::size_t kMaxEvents = 1 << 21;
    static constexpr std::size_t kMaxDecisions = 256;
    static constexpr std::size_t kMaxHeld = 16;
    static constexpr int kMaxFinger = 31;
    static constexpr int kMaxScreenSide = 8192;
    static constexpr std::int64_t kMaxStages = 10'000'000;
    // A frame's real seconds lie in [0, 1/3] (the runtime's clamp) and the run's frames average at
    // least 1 ms: no display shows more than a thousand frames a second.
    static constexpr double kMaxDelta = 1.0 / 3.0;
    static constexpr double kMaxFrameRate = 1000.0;

    std::string build;  // the build identity of the game that recorded it
    std::string game;   // its version, for people reading the file
    std::uint64_t seed = 0;
    int width = 0;  // the screen at the run's start, pixels
    int height = 0;
    // The runtime's clock before the run's first frame.
    std::int64_t startFrame = 0;
    double startTime = 0.0;
    double startAccumulator = 0.0;
    bool focused = true;  // the window had focus at the start
    bool network = true;  // the network was reachable at the start
    struct Held {
        int finger = 0;
        Vec2 pos;
        bool operator==(const Held&) const = default;
    };
    std::vector<Held> held;                 // fingers already down at the start
    std::vector<double> deltas;             // one per frame: the real seconds the frame was given
    std::vector<ReplayEvent> events;        // in frame order, and in their order within a frame
    std::vector<ReplayDecision> decisions;  // in frame order
    std::int64_t stages = 0;                // the stage count the run reached

    std::int64_t Frames() const { return static_cast<std::int64_t>(deltas.size()); }
    double Seconds() const;

    bool operator==(const Replay&) const = default;

    // The JSON text (one line, ending in a newline).
    std::string Write() const;
    // False, with one line in `error` saying why, when `text` is not a replay this game can read:
    // not JSON or cut short, another format or version, a missing or mistyped field, a count or a
    // number out of bounds (non-finite, a position off the screen, a frame out of order), or more
    // frames than the run's time allows. `out` is untouched then.
    static bool Read(std::string_view text, Replay* out, std::string* error);
    // The same for a file (a regular file, at most kMaxBytes).
    static bool ReadFile(const std::string& path, Replay* out, std::string* error);
    // Writes the file durably (a temporary file, synced, renamed into place).
    bool WriteFile(const std::string& path, std::string* error) const;
};

}  // namespace engine
