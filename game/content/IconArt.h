#pragma once
// Small white pictures the play extras need beyond the shared icon set: the rocket
// lane's upward chevrons, a speaker and a music note for the volume sliders. White so
// that an image's colour tints them; drawn large and scaled down crisp.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "game/content/ProfileIcons.h"

namespace engine {
class Sprite;
}

namespace game {

class IconArt {
public:
    static std::shared_ptr<engine::Sprite> Chevrons();  // three chevrons stacked, pointing up
    static std::shared_ptr<engine::Sprite> Speaker();
    static std::shared_ptr<engine::Sprite> Note();
    // A pencil on a slant: "edit this".
    static std::shared_ptr<engine::Sprite> Pencil();
    // A profile icon: a disc of `ink` with a white symbol on it.
    static std::shared_ptr<engine::Sprite> ProfileIcon(IconSymbol symbol, engine::Color ink, const std::string& name);
};

}  // namespace game
