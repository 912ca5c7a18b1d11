#pragma once
// One row of a leaderboard: a player's best score.
#include <cstdint>
#include <string>

namespace engine {

struct LeaderboardEntry {
    int rank = 0;            // 1 for the best
    std::string name;
    long long score = 0;
    std::int64_t at = 0;     // unix seconds of the report
};

}  // namespace engine
