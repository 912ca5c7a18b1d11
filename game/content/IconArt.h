#pragma once
// Small white pictures the play extras need beyond the shared icon set: the rocket
// lane's upward chevrons, a speaker and a music note for the volume sliders. White so
// that an image's colour tints them; drawn large and scaled down crisp.
#include <memory>

namespace engine {
class Sprite;
}

namespace game {

class IconArt {
public:
    static std::shared_ptr<engine::Sprite> Chevrons();  // three chevrons stacked, pointing up
    static std::shared_ptr<engine::Sprite> Speaker();
    static std::shared_ptr<engine::Sprite> Note();
};

}  // namespace game
