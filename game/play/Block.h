#pragma once
// The numbered brick. Every ball that hits it takes one from its number; at 0 it breaks.
// Its colour shows how strong it still is: it starts at an index that grows with the
// turn and steps down in proportion as the number falls.
#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "game/play/BlockBase.h"

namespace engine {
class ParticleBurst;
}

namespace game {

class Block : public BlockBase {
public:
    engine::Ref<engine::SpriteRenderer> shadow;
    engine::Ref<engine::ParticleBurst> fxHit;
    int bHealth = 0;
    float bSpriteCount = 0;
    float valueB = 0.1f;
    float valueA = 0.11f;

    void SetData(int health) override;
    void InDamage(const engine::Collision& collision) override;
    void Reset() override;
    void HitFx() override;

    void OnCollision(const engine::Collision& c) override;

    // The colour index a brick shows: at the start of turn t, and with h left of the
    // number it started with.
    static float StartIndex(float valueB, float valueA, int turn, int colours);
    static int IndexFor(int h, int bHealth, float bSpriteCount);
    // The number's em size (before the text's 0.1 scale) so that it fits the brick.
    static float FontSizeFor(const std::string& text);
    // The largest scale of the number at which it stays inside an unscaled brick.
    static float TextScaleLimit(const std::string& text);

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    // A scale that goes to `peak` and back to `rest`, each half with its own easing.
    // Hits come many times a second; this costs no allocation, unlike a tween per hit.
    struct Pulse {
        float t = -1, from = 1, peak = 1, rest = 1, up = 0, down = 0;
        engine::Ease upEase = engine::Ease::OutCubic, downEase = engine::Ease::OutCubic;
        void Start(float from_, float peak_, float rest_, float up_, float down_, engine::Ease e1, engine::Ease e2);
        bool Running() const { return t >= 0; }
        float Advance(float dt);
    };
    void ShowColour(int index);

    Pulse textPulse_, spritePulse_;
};

}  // namespace game
