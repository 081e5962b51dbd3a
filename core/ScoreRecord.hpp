#pragma once
// Records a finished run in the player data: the run's stage count becomes the recorded score
// only when it beats it, so the menu's "Best score" never goes down. A run that has ended is owed
// its record until a result button records it; quitting first records it on the way out.
namespace Tarvel {

class ScoreRecord {
public:
    // Keeps the current StageCount as the score when it is higher, then writes the debug line.
    static void Record();
    // The ball was lost: the run is owed its record. A revive takes it back.
    static void RunEnded() { owed_ = true; }
    static void RunResumed() { owed_ = false; }
    static bool Owed() { return owed_; }
    // The record an owed run gets when the game quits before a result button was pressed.
    static void RecordIfOwed() {
        if (owed_) Record();
    }

private:
    static inline bool owed_ = false;
};

}  // namespace Tarvel
