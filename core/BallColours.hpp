#pragma once
// The ball's colours: the first from the start, each further one unlocked once the best score has
// reached its mark. The player picks one on the main menu; the pick is stored under "ballcolour".
#include <span>

#include "engine/core/Math.hpp"

namespace Tarvel {

class BallColours {
public:
    static constexpr const char* kKey = "ballcolour";

    struct Entry {
        const char* name;
        engine::Color color;
        long long unlockAt;  // best score that unlocks it
    };
    // In the order the menu cycles through them, marks rising.
    static std::span<const Entry> All();

    // How many are unlocked with this best score (always at least the first).
    static int UnlockedCount(long long best);
    // The stored pick while it names an unlocked colour; otherwise the first (a pick stored by a
    // better best that a lower one has since replaced, or a value edited by hand).
    static int Chosen(long long best);
    // The next unlocked colour after `current`, round to the first.
    static int Next(int current, long long best);
    // The lowest mark not reached yet, or 0 when every colour is unlocked.
    static long long NextMark(long long best);
    static void Store(int index);
};

}  // namespace Tarvel
