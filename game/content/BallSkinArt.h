#pragma once
// Draws a ball skin: its pattern on a lit sphere, a rim, a highlight and, for some, a
// halo. Two sizes: the list picture (large, for the skin panel and the buy popup) and the
// in-play picture, drawn at ball size so that a pattern stays clean rather than being
// shrunk from the large one.
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace game {

struct BallSkin;

class BallSkinArt {
public:
    // Native size 133 canvas units; the ball itself 96 across.
    static std::shared_ptr<engine::Sprite> ListPicture(const BallSkin& skin, const std::string& name);
    // The ball fills the collider's diameter; a halo reaches beyond it.
    static std::shared_ptr<engine::Sprite> PlayPicture(const BallSkin& skin, const std::string& name);
};

}  // namespace game
