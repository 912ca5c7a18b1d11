#pragma once

namespace game {

// Which currency a reward burst shows.
enum class ItemGetType { Coin = 0, Gem = 1 };

}  // namespace game
