#pragma once

namespace game {

// The currency of an offer. Default: no price (not obtainable in the panel); Ads: unlocked
// by rewarded adverts.
enum class CostType { Default = 0, Coin = 1, Gem = 2, Ads = 3 };

}  // namespace game
