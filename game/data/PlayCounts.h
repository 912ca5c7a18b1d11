#pragma once
// A run's counters that go into the player's stored totals when it ends.

namespace game {

struct PlayCounts {
    int plays = 0;
    int bricksBroken = 0;
    int allClears = 0;
    int luckyBonuses = 0;
    int highestCombo = 0;  // a best, not a total
};

}  // namespace game
