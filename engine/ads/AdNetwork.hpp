#pragma once
// The stand-in ad network behind the ads client: requests that fill or fail after a delay of game
// time, a per-frame job that drives them and the full-screen overlay, and the `ad` trace.
// Main thread only. Its state (the fill switch, pending requests, the overlay, a loaded rewarded
// video) is the runtime's and goes with it.
#include <functional>
#include <string>

namespace engine {

enum class AdKind { Rewarded, Interstitial, Banner };

class AdNetwork {
public:
    static constexpr double kFillSeconds = 1.0;  // game seconds from request to fill
    static constexpr double kFailSeconds = 0.5;  // game seconds from request to failure

    // Whether the network has ads to give (script command `ad-fill on|off`). On at start.
    static void SetFill(bool on);
    static bool Fill();

    // Called with the outcome through the main-thread queue, never inside Request.
    using Done = std::function<void(bool filled, const std::string& message)>;
    // A request fills kFillSeconds after it is made when the network is reachable and fill is on both
    // then and when it comes due; otherwise it fails (after kFailSeconds when it was doomed from the
    // start). Returns an id for Cancel, or 0 when no runtime exists (the request is dropped, with a warning).
    static int Request(AdKind kind, const std::string& adUnitId, Done done);
    // `done` of that request will not run. Unknown ids are ignored.
    static void Cancel(int id);
    // Requests made and not yet delivered.
    static int PendingCount();

    // Makes sure the per-frame job runs in the current runtime; false when there is none.
    static bool EnsureRunning();

    // Emits `ad` {kind, what}.
    static void Trace(AdKind kind, const char* what);
    static const char* KindName(AdKind kind);

    // Drops every request, closes the overlay without events, unloads the rewarded video, turns
    // fill on and clears the set-up (tests).
    static void Reset();

private:
    static bool Tick();
};

}  // namespace engine
