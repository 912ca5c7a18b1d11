// Templates of the block field: the row, the numbered brick, the extra-ball pickup and
// the small effects they spawn.
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/CircleShape.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "game/content/Palette.h"
#include "game/content/PlayArt.h"
#include "game/play/Block.h"
#include "game/play/BlockBall.h"
#include "game/play/BlockGroup.h"
#include "game/play/PlayContent.h"
#include "game/play/PlayLayers.h"
#include "game/content/PlayLayout.h"

namespace game {
namespace {

using engine::GameObject;

// Drawing order on the field, back to front.
enum Order { kShadow = 2, kBrick = 3, kNumber = 4, kPickup = 3, kSpark = 7 };

// Hangs a sprite on a child object of its own, so the offset is local and the picture follows its
// parent. The renderer is returned for callers that keep a pointer to it.
engine::SpriteRenderer* Picture(GameObject* parent, const std::string& name, const std::string& sprite, int order,
                                engine::Vec3 at = {}) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->transform()->SetLocalPosition(at);
    auto* r = go->Add<engine::SpriteRenderer>(engine::Assets::Sprite(sprite));
    r->sortingOrder = order;
    return r;
}

// Sets the look shared by the small effects; callers override single fields afterwards, so their
// changes must come after this call. The slowest particle gets 35% of speedMax: 2.2 gives a range
// of 0.77 to 2.2. Particles shrink to nothing while they fade out.
engine::ParticleBurst* Burst(GameObject* go, engine::Color colour, int count, float speedMax, float size) {
    auto* fx = go->Add<engine::ParticleBurst>();
    fx->count = count;
    fx->lifetimeMin = 0.3f;
    fx->lifetimeMax = 0.55f;
    fx->speedMin = speedMax * 0.35f;
    fx->speedMax = speedMax;
    fx->drag = 3.f;
    fx->startSize = size;
    fx->endSize = 0;
    fx->startColor = colour;
    fx->endColor = colour.WithAlpha(0);
    fx->sortingOrder = kSpark;
    fx->sprite = engine::Assets::Sprite(PlayArt::kParticle);
    return fx;
}

// The row starts empty, with no picture or shape. CtrBlock::SpwanBlock places it and hands it its
// row index and health.
GameObject* BuildRow() {
    GameObject* go = GameObject::Create("BlockGroup");
    go->Add<BlockGroup>();
    return go;
}

GameObject* BuildBrick() {
    // Layers are looked up by name, so they must exist before Block() is asked for its index.
    // Repeated calls return early.
    PlayLayers::SetUp();
    GameObject* go = GameObject::Create("Block");
    go->SetTag("Block");
    go->SetLayer(PlayLayers::Block());
    auto* box = go->Add<engine::BoxShape>(engine::Vec2{PlayLayout::kBrickSize, PlayLayout::kBrickSize});
    box->SetMaterial(engine::PhysicsMaterial::Bounce());
    auto* block = go->Add<Block>();
    // CtrGame::TraceTurn reads this flag to tell bricks, whose health it sums, from pickups.
    block->isBall = false;
    block->shadow = Picture(go, "Shadow", PlayArt::kBrickShadow, kShadow, {0.015f, -0.055f, 0});
    block->mySprite = Picture(go, "Sprite", PlayArt::BrickName(0), kBrick);

    GameObject* text = GameObject::Create("Text", go->transform());
    auto* number = text->Add<engine::WorldText>("1", Block::FontSizeFor("1"), Palette::TextPrimary);
    number->bold = true;
    number->sortingOrder = kNumber;
    // The scale shrinks the text to a tenth, so font sizes here are ten times what they measure in
    // the brick's own units.
    text->transform()->SetLocalScale(0.1f);
    block->textHealht = number;

    GameObject* spark = GameObject::Create("FxHit", go->transform());
    block->fxHit = Burst(spark, Palette::HitSpark, 5, 2.2f, 0.07f);
    // The burst lives inside the brick and must wait for a hit; otherwise it would go off whenever
    // the brick is enabled.
    block->fxHit->playOnEnable = false;
    // Replaces the 0.3 to 0.55 seconds set by Burst with a shorter flash.
    block->fxHit->lifetimeMin = 0.15f;
    block->fxHit->lifetimeMax = 0.3f;
    return go;
}

GameObject* BuildPickup() {
    PlayLayers::SetUp();
    GameObject* go = GameObject::Create("BlockBall");
    go->SetLayer(PlayLayers::Item());
    auto* circle = go->Add<engine::CircleShape>(PlayLayout::kPickupRadius);
    // As a trigger the pickup reports a ball's touch without deflecting it, unlike the solid box
    // of a brick.
    circle->SetTrigger(true);
    auto* pickup = go->Add<BlockBall>();
    pickup->isBall = true;
    pickup->trigger = circle;
    pickup->mySprite = Picture(go, "Ring", PlayArt::kPickupRing, kPickup);
    // One step above the ring, so the two overlapping pictures have a fixed order.
    Picture(go, "Core", PlayArt::kPickupCore, kPickup + 1);

    GameObject* glow = GameObject::Create("FxLoop", go->transform());
    auto* loop = Burst(glow, Palette::Pickup.WithAlpha(0.8f), 5, 0.35f, 0.09f);
    loop->playOnEnable = false;
    loop->loop = true;
    loop->duration = 0.9f;
    loop->lifetimeMin = 0.6f;
    loop->lifetimeMax = 0.9f;
    // Without drag the slow glow particles keep their speed over their longer life.
    loop->drag = 0;
    loop->emitRadius = PlayLayout::kPickupRadius * 0.8f;
    loop->additive = true;
    // Particles are kept in the pickup's own space, so the glow moves along when the row steps
    // down.
    loop->worldSpace = false;
    pickup->fxLoop = loop;

    GameObject* get = GameObject::Create("FxGet", go->transform());
    pickup->fxGet = Burst(get, Palette::Pickup, 10, 2.5f, 0.1f);
    pickup->fxGet->playOnEnable = false;
    pickup->fxGet->additive = true;
    return go;
}

// Leaves playOnEnable at its default, as the other two standalone effects do; only the bursts
// built into the brick and pickup switch it off.
GameObject* BuildHitFx() {
    GameObject* go = GameObject::Create("FxBlockHit");
    Burst(go, Palette::HitSpark, 6, 2.5f, 0.07f);
    return go;
}

GameObject* BuildBreakFx() {
    GameObject* go = GameObject::Create("FxBlockBoom");
    auto* fx = Burst(go, Palette::TextPrimary, 14, 4.f, 0.16f);
    // Shards replace the particle sprite that Burst has just set.
    fx->sprite = engine::Assets::Sprite(PlayArt::kShard);
    // Shards start within 35% of the brick's size from its centre, a circle 70% as wide as the
    // brick.
    fx->emitRadius = PlayLayout::kBrickSize * 0.35f;
    fx->spinMin = -360;
    fx->spinMax = 360;
    fx->gravity = {0, -6};
    return go;
}

GameObject* BuildPickupFx() {
    GameObject* go = GameObject::Create("FxBallGet");
    auto* fx = Burst(go, Palette::Pickup, 16, 3.2f, 0.12f);
    fx->additive = true;
    return go;
}

}  // namespace

// The builders are passed as functions and not run here. The "Play/..." keys must match the paths
// that BuildPools asks for when it fills CtrPool.
void RegisterBlockTemplates() {
    PlayArt::Register();
    engine::Assets::AddTemplate("Play/BlockGroup", {"BlockGroup", BuildRow});
    engine::Assets::AddTemplate("Play/Block", {"Block", BuildBrick});
    engine::Assets::AddTemplate("Play/BlockBall", {"BlockBall", BuildPickup});
    engine::Assets::AddTemplate("Play/FxBlockHit", {"FxBlockHit", BuildHitFx});
    engine::Assets::AddTemplate("Play/FxBlockBoom", {"FxBlockBoom", BuildBreakFx});
    engine::Assets::AddTemplate("Play/FxBallGet", {"FxBallGet", BuildPickupFx});
}

}  // namespace game
