// One ball template per skin: the same body, collider and speed, the skin's picture.
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/CircleShape.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/BallSkins.h"
#include "game/play/Ball.h"
#include "game/play/PlayContent.h"
#include "game/play/PlayLayers.h"
#include "game/play/PlayLayout.h"

namespace game {
namespace {

engine::GameObject* BuildBall(int skin) {
    PlayLayers::SetUp();
    engine::GameObject* go = engine::GameObject::Create("Ball");
    go->SetTag("Ball");
    go->SetLayer(PlayLayers::Ball());
    auto* body = go->Add<engine::Body>(engine::BodyType::Dynamic);
    body->SetGravityScale(0);
    body->SetFixedRotation(true);
    body->SetSleepingAllowed(false);
    body->SetMass(1);  // so the launch impulse is the speed
    // Bounces lose nothing and no ball settles into flying level between the walls.
    body->SetConstantSpeed(PlayLayout::kBallSpeed, PlayLayout::kMinVerticalFraction);
    auto* circle = go->Add<engine::CircleShape>(BallSkins::ColliderRadius());
    circle->SetMaterial(engine::PhysicsMaterial::Bounce());
    auto* picture = go->Add<engine::SpriteRenderer>(engine::Assets::Sprite(BallSkins::SpriteName(skin)));
    picture->sortingOrder = 6;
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
