#pragma once
// The ball skins, in skin-number order (the number GameData::SelectBallNum stores and the
// order of the launcher's ball templates). Each skin has a display name, a price, and a
// look drawn by BallSkinArt: a large picture "skin_" + name for the skin list and the buy
// popup, an in-play picture, and a ball template "Play/Ball" + number. Every skin shares
// the ball's size, body and speed; only the picture (and a few trails) differ.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/content/CostType.h"

namespace game {

enum class SkinPattern {
    Solid,     // one colour
    Stripes,   // straight bands across
    Meridian,  // bands that curve round the ball, pole to pole
    Rings,     // concentric rings
    Checker,
    Dots,
    Swirl,
    Halves,    // two colours split on a slant
    Gradient,  // top to bottom
    Band,      // a planet's band
    Star,      // a five-pointed star on the face
    Cross,
};

struct BallSkin {
    std::string ballName;
    CostType costType = CostType::Default;
    int cost = 0;
    engine::Color base;
    engine::Color accent;  // the pattern's second colour
    engine::Color rim;
    SkinPattern pattern = SkinPattern::Solid;
    float glow = 0;  // halo strength 0..1 (0: none), in the rim's colour
    bool trail = false;  // leaves a short fading trail in flight, in the accent colour
};

class BallSkins {
public:
    static const std::vector<BallSkin>& All();
    static int Count();
    // A number outside the table falls back to skin 0.
    static int Valid(int skin);
    // The skin the launcher fires: GameData::SelectBallNum when it names a skin of the
    // table that is owned; otherwise skin 0, with a warning.
    static int Equipped();

    static std::string SpriteName(int skin);      // "skin_" + name: the large picture
    static std::string PlaySpriteName(int skin);  // the picture at ball size
    static std::string TemplatePath(int skin);    // "Play/Ball" + number
    // The radius stored on every ball template's circle collider.
    static float ColliderRadius();

    // Draws the skin pictures and registers them; later calls do nothing.
    static void RegisterSprites();
};

}  // namespace game
