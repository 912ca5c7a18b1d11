#pragma once
// The ball skins, in skin-number order (the number GameData::SelectBallNum stores). Each
// skin has a display name, a picture registered as "skin_" + name, and a ball template
// registered as "Play/Ball" + number. Every skin shares the ball's size and speed.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
struct Template;
}

namespace game {

struct BallSkin {
    std::string ballName;
    engine::Color color;
};

class BallSkins {
public:
    static const std::vector<BallSkin>& All();
    static int Count();
    // A stored number outside the table falls back to skin 0.
    static int Valid(int skin);

    static std::string SpriteName(int skin);    // "skin_" + name
    static std::string TemplatePath(int skin);  // "Play/Ball" + number
    // The radius stored on every ball template's circle collider.
    static float ColliderRadius();

    // Draws the skin pictures and registers them; later calls do nothing.
    static void RegisterSprites();
};

}  // namespace game
