#pragma once
// The profile icons, in icon-number order (the number GameData::Select_Icon stores and
// the "Icon_Unlock{0}" keys use). Icon 0 is free and owned from the start; the others
// cost coins or gems. Each has a picture "icon_" + number drawn by IconArt.
#include <memory>
#include <string>
#include <vector>

#include "game/content/CostType.h"

namespace engine {
class Sprite;
}

namespace game {

enum class IconSymbol { Ball, Star, Heart, Bolt, Crown, Flame, Moon, Leaf, Diamond, Rocket, Note, Planet, Cat, Ghost };

struct ProfileIcon {
    std::string name;
    CostType costType = CostType::Default;
    int cost = 0;
    IconSymbol symbol = IconSymbol::Ball;
};

class ProfileIcons {
public:
    static const std::vector<ProfileIcon>& All();
    static int Count();
    static std::string SpriteName(int id);  // "icon_" + number
    // Draws and registers every icon picture; later calls do nothing.
    static void RegisterSprites();
    // The pictures in icon-number order (for the buy popup's spriteIcon).
    static std::vector<std::shared_ptr<engine::Sprite>> Sprites();
};

}  // namespace game
