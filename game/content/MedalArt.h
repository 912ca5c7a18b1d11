#pragma once
// The medals of the ranking's first three places: a ribbon and a disc with the place's
// number, gold, silver and bronze.
#include <memory>

namespace engine {
class Sprite;
}

namespace game {

class MedalArt {
public:
    // place 1, 2 or 3 (others are clamped); drawn on first use and kept.
    static std::shared_ptr<engine::Sprite> Medal(int place);
};

}  // namespace game
