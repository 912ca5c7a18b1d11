#pragma once
// The local game-services stand-in's leaderboard screen: a panel over everything that
// lists the best local scores (rank, name, score) and a close button. Like a system
// screen it takes the pointer even while the game's UI input is off.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/LayerStack.h"
#include "engine/platform/LeaderboardPresenter.h"

namespace engine {

class GameObject;

class LeaderboardOverlay : public LeaderboardPresenter {
public:
    ~LeaderboardOverlay() override;
    void ShowLeaderboard(const std::string& leaderboardId, const std::vector<LeaderboardEntry>& top) override;
    void Close();
    bool open() const { return root_.Get() != nullptr; }

    static constexpr int kSortingOrder = 29000;
    static constexpr int kRows = 10;
    // "1,234,567"
    static std::string Grouped(long long n);

private:
    Ref<GameObject> root_;
    LayerHandle layer_;
};

}  // namespace engine
