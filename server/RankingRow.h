#pragma once
// One row of the board: a player's best verified run.
#include <cstdint>
#include <string>

namespace server {

struct RankingRow {
    int rank = 0;
    int64_t playerId = 0;
    int64_t runId = 0;
    std::string nickname;
    std::string country;
    int icon = 0;
    int64_t score = 0;
    int turn = 0;
};

}  // namespace server
