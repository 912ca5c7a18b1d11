/*
 * Registers the play field's physics layers and sets which of them collide; the accessors look
 * indices up by name, so SetUp has to run before they are used.
 */
#include "game/play/PlayLayers.h"

#include "engine/physics/Layers.h"

namespace game {

using engine::Layers;

void PlayLayers::SetUp() {
    const int ball = Layers::Index("Ball");
    // Ball no longer colliding with itself shows that an earlier call did the work.
    if (ball >= 0 && !Layers::Collides(ball, ball)) return;
    const int b = Layers::Add("Ball");
    Layers::Add("Wall");
    Layers::Add("Block");
    Layers::Add("Item");
    Layers::Add("Landing");
    const int rays[] = {Layers::Add("RayTriggerL"), Layers::Add("RayTriggerT"), Layers::Add("RayTriggerR")};
    Layers::SetCollides(b, b, false);
    // Must follow the additions above, since layers without a name are skipped.
    for (int r : rays)
        for (int other = 0; other < Layers::kCount; ++other)
            if (!Layers::Name(other).empty()) Layers::SetCollides(r, other, false);
}

int PlayLayers::Ball() { return Layers::Index("Ball"); }
int PlayLayers::Wall() { return Layers::Index("Wall"); }
int PlayLayers::Block() { return Layers::Index("Block"); }
int PlayLayers::Item() { return Layers::Index("Item"); }
int PlayLayers::Landing() { return Layers::Index("Landing"); }
int PlayLayers::RayL() { return Layers::Index("RayTriggerL"); }
int PlayLayers::RayT() { return Layers::Index("RayTriggerT"); }
int PlayLayers::RayR() { return Layers::Index("RayTriggerR"); }

}  // namespace game
