#pragma once
// Records a run in the player data: the run's stage count becomes the recorded score only when it
// beats it, so the menu's "Best score" never goes down. A run is owed its record from its start:
// the result panel records it as soon as it shows, and a quit of any kind before that (in the
// middle of a run, on the second-chance offer) records the stages reached on the way out, so no
// way of leaving the game loses a run.
namespace Tarvel {

class ScoreRecord {
public:
    // Keeps the current StageCount as the score when it is higher, then writes the debug line.
    static void Record();
    // A run (or a revived one) is under way: it is owed its record.
    static void RunStarted();
    // The ball was lost: the run has ended, and a revive may still take it on.
    static void RunEnded();
    // The run ended (not merely cut off by a quit) and is not recorded yet.
    static bool EndedUnrecorded();
    // The record an owed run gets when the result shows or the game quits.
    static void RecordIfOwed();
    // The application may be ended without notice (a hidden browser tab): the stages reached so
    // far are kept as the best when higher, while the run stays owed its own record.
    static void KeepReached();

private:
    // The running game's; held by the runtime, so a new one owes nothing.
    struct State {
        bool owed = false;
        bool lost = false;
    };
    static State& Current();
};

}  // namespace Tarvel
