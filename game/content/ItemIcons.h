#pragma once
// The game's own items drawn as icons: the coin and the gem of the wallet, and the rocket.
// They shade from `color` and take `accent` for a second colour (the rocket's nose, fins
// and window rim). Designed on a unit square like the engine's flat icons.
#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace engine {
class Sprite;
}

namespace game {

enum class ItemIcon { Coin, Gem, Rocket };

class ItemIcons {
public:
    // One icon filling a size × size square at (x, y).
    static void Draw(SDL_Surface* s, ItemIcon icon, float x, float y, float size, engine::Color color,
                     engine::Color accent);
    static std::shared_ptr<engine::Sprite> Sprite(ItemIcon icon, int size, engine::Color color,
                                                  engine::Color accent = {1, 1, 1, 1}, float ppu = 100,
                                                  const std::string& name = "");
};

}  // namespace game
