/*
 * Checks how the best score governs the ball's colours: how many are unlocked, whether a stored
 * pick still counts, and where cycling goes next. Only the stored pick needs a runtime, since it
 * is read from the settings.
 */
#include <gtest/gtest.h>

#include "core/BallColours.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/settings/Settings.hpp"

namespace {

using Tarvel::BallColours;

TEST(BallColours, TheBestScoreUnlocksColoursAtTheirMarks) {
    struct Case {
        long long best;
        int unlocked;
        long long nextMark;
    };
    // Marks are inclusive: 9 leaves one colour, 10 gives two. From 100 all five are unlocked and a
    // next mark of 0 means none is left.
    for (const Case& c : {Case{-5, 1, 10}, Case{0, 1, 10}, Case{9, 1, 10}, Case{10, 2, 25}, Case{49, 3, 50},
                          Case{50, 4, 100}, Case{100, 5, 0}, Case{1000000, 5, 0}}) {
        SCOPED_TRACE(c.best);
        EXPECT_EQ(BallColours::UnlockedCount(c.best), c.unlocked);
        EXPECT_EQ(BallColours::NextMark(c.best), c.nextMark);
    }
}

TEST(BallColours, TheStoredPickHoldsOnlyWhileItIsUnlocked) {
    struct Case {
        const char* what;
        int stored;
        long long best;
        int chosen;
    };
    // A best of 30 unlocks three colours, indices 0 to 2, so 2 stands and 3 falls back to 0.
    for (const Case& c : {Case{"nothing stored", -999, 100, 0}, Case{"unlocked", 2, 30, 2},
                          Case{"locked again by a lower best", 3, 30, 0}, Case{"past the end", 5, 1000, 0},
                          Case{"negative", -1, 1000, 0}}) {
        SCOPED_TRACE(c.what);
        engine::Runtime rt;  // the settings are the runtime's
        // -999 leaves the key unset, to test the default.
        if (c.stored != -999) engine::Settings::Current().SetInt(BallColours::kKey, c.stored);
        EXPECT_EQ(BallColours::Chosen(c.best), c.chosen);
    }
}

TEST(BallColours, NextCyclesThroughTheUnlockedOnesOnly) {
    EXPECT_EQ(BallColours::Next(0, 0), 0) << "one colour: nowhere to go";
    EXPECT_EQ(BallColours::Next(0, 25), 1);
    EXPECT_EQ(BallColours::Next(1, 25), 2);
    EXPECT_EQ(BallColours::Next(2, 25), 0) << "round to the first";
    EXPECT_EQ(BallColours::Next(7, 25), 0);
}

}  // namespace
