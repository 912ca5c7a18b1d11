#pragma once
// What draws the local leaderboard screen (the UI implements it and registers with
// LocalGameServices::SetPresenter). Without one, the leaderboard goes to the log.
#include <string>
#include <vector>

#include "engine/platform/LeaderboardEntry.h"

namespace engine {

class LeaderboardPresenter {
public:
    virtual ~LeaderboardPresenter() = default;
    // Show `top` (best first) as the leaderboard `leaderboardId` ("" = all of them).
    virtual void ShowLeaderboard(const std::string& leaderboardId, const std::vector<LeaderboardEntry>& top) = 0;
};

}  // namespace engine
