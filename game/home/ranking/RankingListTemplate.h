#pragma once
// The row template of the ranking list, and its column layout (shared with the header).
#include "engine/core/Template.h"

namespace game {

struct RankingListLayout {
    static constexpr float kHeight = 120;  // the strip; rows stand PanelRanking::kRowHeight apart
    static constexpr float kRankLeft = 8, kRankWidth = 88;
    static constexpr float kFlagLeft = 108;
    static constexpr float kNameLeft = 196, kNameWidth = 190;
    static constexpr float kScoreWidth = 150, kTurnWidth = 72;
};

const engine::Template& RankingListTemplate();

}  // namespace game
