#pragma once
// The combo pictures: a rounded "x" and the combo's digits, drawn as thick strokes with
// a dark rim and a soft drop, coloured from calm (x1) to hot (x10) and a little larger
// at each step.
#include <memory>

namespace engine {
class Sprite;
}

namespace game {

class ComboArt {
public:
    // combo 1 … 10; other values are clamped into that range.
    static std::shared_ptr<engine::Sprite> Picture(int combo);
    // World height of the picture of `combo` at scale 1.
    static float WorldHeight(int combo);
};

}  // namespace game
