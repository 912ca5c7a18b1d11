#pragma once
// One record of the ball-skin panel's table, made from the skin table of game/content.
#include <string>

#include "game/content/CostType.h"

namespace game {

struct BallSkinData {
    int id = 0;             // the skin number; set to the record's place when the panel fills
    bool isUnlock = false;  // owned; recomputed from the stored keys by the entry
    std::string ballName;   // also names the picture "skin_" + name
    CostType costType = CostType::Default;
    int cost = 0;  // not used for Ads
};

}  // namespace game
