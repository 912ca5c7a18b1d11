/*
 * Keeps one list of the pickups in play, shared by all of them, and collects a pickup when a
 * ball's path crosses it. SetData puts a pickup on the list; collecting, disabling or destroying
 * takes it off. Sweep tests a ball's step against cached positions, OnTriggerEnter is the second
 * way in, and both end in Collect, which works once because it unlists the pickup first. Any
 * change to the list or to a pickup's place has to clear spotsValid_, or balls are tested against
 * old spots.
 */
#include "game/play/BlockBall.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Trace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleShape.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "game/play/CtrBlock.h"
#include "game/play/CtrGame.h"
#include "game/play/CtrPool.h"
#include "game/content/PlayLayout.h"
#include "game/play/Player.h"
#include "game/pool/PoolManager.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {

// Spots share their index with collectable_, so an entry without a pickup or trigger still gets
// one, marked not live, instead of being skipped.
void BlockBall::PlaceSpots() {
    spots_.resize(collectable_.size());
    for (size_t i = 0; i < collectable_.size(); ++i) {
        BlockBall* p = collectable_[i].Get();
        engine::CircleShape* shape = p ? p->trigger.Get() : nullptr;
        // The vector is reused between steps, so the old spot is wiped before the entry can be
        // passed over.
        spots_[i] = {};
        if (!shape) continue;
        const engine::Vec3 s = p->transform()->lossyScale();
        // The larger scale decides, without its sign: radius 0.5 at scale (-2, 1) reaches 1.
        spots_[i] = {p->transform()->position().xy(), shape->radius() * std::max(std::fabs(s.x), std::fabs(s.y)), true};
    }
    spotsStep_ = engine::Time::fixedStepCount();
    spotsValid_ = true;
}

void BlockBall::Sweep(engine::Vec2 a, engine::Vec2 b, float r) {
    // Outside a step's fixed updates nothing says the pickups stayed put: placed afresh.
    if (!engine::Time::inFixedStep() || spotsStep_ != engine::Time::fixedStepCount()) spotsValid_ = false;
    // Backwards: collecting takes the pickup off the list.
    for (size_t i = collectable_.size(); i-- > 0;) {
        // Collect can shorten the list by more than one, since Unlist also drops null entries.
        if (i >= collectable_.size()) continue;
        // Checked for each entry, because a Collect in the middle of the loop shifts the indices
        // and makes the spots stale.
        if (!spotsValid_) PlaceSpots();
        const Spot& spot = spots_[i];
        // Adding the ball's radius to the reach lets the ball be tested as a point moving from a
        // to b.
        if (!spot.live || !SegmentTouches(a, b, spot.at, spot.reach + r)) continue;
        if (BlockBall* p = collectable_[i].Get()) p->Collect();
    }
}

void BlockBall::OnEnable() { Reset(); }

// A pickup that goes back to the pool uncollected must not stay on the shared list.
void BlockBall::OnDisable() { Unlist(); }

void BlockBall::Unlist() {
    // Pickups of a scene that is gone read as null and go too.
    std::erase_if(collectable_, [this](const engine::Ref<BlockBall>& r) { return !r || r.Get() == this; });
    spotsValid_ = false;
}

bool BlockBall::Listed() const {
    for (const auto& r : collectable_)
        if (r.Get() == this) return true;
    return false;
}

// Needs all three: not destroyed, trigger on, and listed. OnUpdate uses the same test, so the ring
// stops breathing once the pickup is collected.
bool BlockBall::Collectable() const {
    if (isDestory) return false;
    engine::CircleShape* shape = trigger.Get();
    return shape && shape->enabled() && Listed();
}

void BlockBall::SetData(int health) {
    // Collect switched the trigger off, so a pooled pickup needs it on again.
    if (engine::CircleShape* shape = trigger.Get()) shape->SetEnabled(true);
    engine::Vec3 p = transform()->localPosition();
    p.y = 0;
    transform()->SetLocalPosition(p);
    if (engine::ParticleBurst* fx = fxLoop.Get()) fx->Play();
    BlockBase::SetData(health);
    if (!Listed()) collectable_.emplace_back(this);
    spotsValid_ = false;
    pulse_ = 0;
}

void BlockBall::OnTriggerEnter(engine::Collider* other) {
    if (isDestory || !other || !other->gameObject()->CompareTag("Ball")) return;
    Collect();
}

void BlockBall::Collect() {
    if (!Collectable()) return;
    // Comes before the effects and callbacks, so a second touch finds the pickup no longer
    // collectable.
    Unlist();
    // The row must let go of it before the field checks for all clear.
    RemoveFromRow();
    if (CtrBlock* field = CtrBlock::instance()) field->CheckAllClear();

    if (engine::ParticleBurst* fx = fxGet.Get()) fx->Play();
    if (engine::CircleShape* shape = trigger.Get()) shape->SetEnabled(false);
    CtrPool* pools = CtrPool::instance();
    if (engine::GameObject* fx = PoolManager::Spawn(pools ? pools->pFxBallGet : nullptr, transform()->position(), 0))
        PoolManager::Despawn(fx, 1);
    if (engine::ParticleBurst* fx = fxLoop.Get()) fx->Stop(true);
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(SoundList::sound_play_sfx_addball, 1);
    if (engine::Trace::Enabled())
        engine::Trace::Event("pickup", {{"x", transform()->position().x}, {"y", transform()->position().y}});

    Player* player = Player::instance();
    if (player) player->addBallBlock.emplace_back(this);
    // Taken out of the row, so the row's next move does not carry it along.
    if (CtrGame* game = CtrGame::instance()) transform()->SetParent(game->transform(), true);
    // The breathing has stopped at some scale between 0.94 and 1.06, so the ring is set back to 1.
    if (engine::SpriteRenderer* ring = mySprite.Get()) ring->transform()->SetLocalScale(1.f);
    // It drops to the launcher line and waits there for the end of the volley.
    const float y = transform()->position().y;
    const float homeY = player ? player->nextPosition.y : PlayLayout::kLauncherY;
    // The time grows with the height, which keeps the average speed even: 4 units above the line
    // takes 0.4, 2 units 0.2.
    engine::tween::MoveY(transform(), PlayLayout::kLauncherY, (y - homeY) * 0.1f).SetEase(engine::Ease::InCubic);
}

void BlockBall::OnUpdate() {
    if (!Collectable()) return;
    // A slow breath of the ring while it waits to be collected.
    pulse_ += engine::Time::delta();
    // The sine's factor of 4 makes one breath about 1.57 seconds long, and since SetData zeroes
    // pulse_, it starts from scale 1.
    if (engine::SpriteRenderer* ring = mySprite.Get())
        ring->transform()->SetLocalScale(1.f + 0.06f * std::sin(pulse_ * 4.f));
}

}  // namespace game
