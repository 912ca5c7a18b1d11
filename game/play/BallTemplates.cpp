// One ball template per skin: the same body, collider and speed, the skin's picture.
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/CircleShape.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/BallSkins.h"
#include "game/play/Ball.h"
#include "game/play/BallTrail.h"
#include "game/play/PlayContent.h"
#include "game/play/PlayLayers.h"
#include "game/content/PlayLayout.h"

namespace game {
namespace {

// The skins that leave a trail: a line of the skin's accent that tapers and fades behind
// the ball, drawn under the balls.
void AddTrail(engine::GameObject* go, int skin) {
    const BallSkin& look = BallSkins::All()[static_cast<size_t>(BallSkins::Valid(skin))];
    if (!look.trail) return;
    auto* line = go->Add<engine::LineRenderer>();
    line->startWidth = BallSkins::ColliderRadius() * 1.6f;
    line->endWidth = 0;
    line->colorGradient = engine::Gradient::Fade(look.accent, 0.6f, 0);
    line->sortingOrder = 5;
    go->Add<BallTrail>()->line = line;
}

engine::GameObject* BuildBall(int skin) {
    PlayLayers::SetUp();
    engine::GameObject* go = engine::GameObject::Create("Ball");
    go->SetTag("Ball");
    go->SetLayer(PlayLayers::Ball());
    auto* body = go->Add<engine::Body>(engine::BodyType::Dynamic);
    // Swept by the engine itself: balls meet only walls, bricks and triggers, so a volley
    // of thousands costs in proportion to its size.
    body->SetProjectile(true);
    body->SetGravityScale(0);
    body->SetFixedRotation(true);
    body->SetSleepingAllowed(false);
    body->SetMass(1);  // so the launch impulse is the speed
    // Bounces lose nothing and no ball settles into flying level between the walls.
    body->SetConstantSpeed(PlayLayout::kBallSpeed, PlayLayout::kMinVerticalFraction);
    auto* circle = go->Add<engine::CircleShape>(BallSkins::ColliderRadius());
    circle->SetMaterial(engine::PhysicsMaterial::Bounce());
    auto* picture = go->Add<engine::SpriteRenderer>(engine::Assets::Sprite(BallSkins::PlaySpriteName(skin)));
    picture->sortingOrder = 6;
    AddTrail(go, skin);
    auto* ball = go->Add<Ball>();
    ball->rb = body;
    ball->circle = circle;
    ball->spriteBall = picture;
    ball->speed = PlayLayout::kBallSpeed;
    return go;
}

}  // namespace

void RegisterBallTemplates() {
    BallSkins::RegisterSprites();
    for (int i = 0; i < BallSkins::Count(); ++i)
        engine::Assets::AddTemplate(BallSkins::TemplatePath(i), {"Ball", [i] { return BuildBall(i); }});
}

}  // namespace game
