#pragma once
// The play field's pictures, drawn by code once and registered as sprites: the brick in
// every colour of the ramp and its shadow, the extra-ball pickup, the aim line's bounce
// dot, the soft particle dot and the call-back icon. Drawn at the pixel density of a
// 1080 × 1920 window (150 pixels per world unit) with room to spare, so edges stay crisp.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

namespace game {

class PlayArt {
public:
    static inline const std::string kBrickShadow = "play/brick_shadow";
    static inline const std::string kPickupRing = "play/pickup_ring";
    static inline const std::string kPickupCore = "play/pickup_core";
    static inline const std::string kAimDot = "play/aim_dot";
    static inline const std::string kParticle = "play/particle";
    static inline const std::string kShard = "play/shard";
    static inline const std::string kBar = "play/bar";  // white, drawn sliced to any length
    static inline const std::string kIconRecall = "play/icon_recall";  // UI: arrow down onto a bar

    // "play/brick0" (weakest) … "play/brick{n-1}" (strongest), one per ramp colour.
    static std::string BrickName(int index);
    static int BrickCount();
    // The brick sprites in ramp order (what CtrBlock::blockSprites holds).
    static std::vector<std::shared_ptr<engine::Sprite>> BrickSprites();

    // Draws and registers every sprite above; later calls do nothing.
    static void Register();
};

}  // namespace game
