/*
 * Takes a hit off an item's number and, once nothing is left, breaks the item and returns it to
 * the pool. InDamage handles the hit, the combo and its effect, then calls Destory, which
 * BlockGroup also calls directly when it clears a row; that way scores no combo. isDestory lets
 * destruction run once, until SetData clears it for the next use.
 */
#include "game/play/BlockBase.h"

#include <algorithm>

#include "engine/core/Trace.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/WorldText.h"
#include "game/data/Utility.h"
#include "game/play/Ball.h"
#include "game/play/BlockGroup.h"
#include "game/play/CtrBlock.h"
#include "game/play/CtrGame.h"
#include "game/play/CtrPool.h"
#include "game/pool/PoolManager.h"
#include "game/play/ui/ComboEffect.h"
#include "game/scenes/PlayManager.h"

namespace game {

void BlockBase::SetData(int health) {
    isDestory = false;
    // An item without a text keeps its blockHealth unchanged.
    if (textHealht) {
        blockHealth = health;
        ShowHealth();
    }
}

void BlockBase::ShowHealth() {
    if (engine::WorldText* t = textHealht.Get()) t->SetText(Utility::ChangeThousandsSeparator(blockHealth));
}

void BlockBase::InDamage(const engine::Collision& collision) {
    // Has to come before a possible break: a brick's HitFx sets it opaque and starts pulses, which
    // Reset, called by Destory, must be able to undo.
    HitFx();
    Ball* ball = collision.other ? collision.other->gameObject()->Get<Ball>() : nullptr;
    // A collider without a Ball component takes off 1.
    blockHealth -= ball ? ball->damage : 1;
    ShowHealth();
    if (blockHealth > 0) return;

    CtrGame* game = CtrGame::instance();
    // The combo stops at 10: 9 still goes up, 10 does not.
    if (game && game->comboCount <= 9) ++game->comboCount;
    if (PlayManager* pm = PlayManager::Instance(); pm && game)
        pm->countHighestCombo = std::max(pm->countHighestCombo, game->comboCount);
    CtrPool* pools = CtrPool::instance();
    if (engine::GameObject* go = PoolManager::Spawn(pools ? pools->pComboEffect : nullptr, transform()->position(), 0))
        if (ComboEffect* combo = go->Get<ComboEffect>()) combo->SetCombo();
    // Damage can overshoot, as with 3 taken from 2, and Block reads this value for the colour
    // afterwards.
    blockHealth = 0;
    if (engine::Trace::Enabled())
        engine::Trace::Event("break", {{"combo", game ? game->comboCount : 0}, {"turnScore", game ? game->turnScore : 0}});
    Destory();
    // Destory has taken the item off its row by now, so the check does not meet it there.
    if (CtrBlock* field = CtrBlock::instance()) field->CheckAllClear();
}

void BlockBase::Destory() {
    if (isDestory) return;
    isDestory = true;
    if (!isBall) {
        CtrPool* pools = CtrPool::instance();
        if (engine::GameObject* fx = PoolManager::Spawn(pools ? pools->pFxBlockBoom : nullptr, transform()->position(), 0)) {
            if (auto* burst = fx->Get<engine::ParticleBurst>()) {
                // Set at each spawn, because the pooled burst may still have another brick's
                // colour.
                burst->startColor = fxColor_;
                burst->endColor = fxColor_.WithAlpha(0);
            }
            PoolManager::Despawn(fx, 1);
        }
        if (PlayManager* pm = PlayManager::Instance()) ++pm->countBreakeBrick;
    }
    Reset();
    // Must happen before the despawn, or the row would still list an item that the pool can hand
    // to another row.
    RemoveFromRow();
    PoolManager::Despawn(gameObject(), 0);
}

// Shortens the row's list even while BlockGroup::Destory is walking it, which is why that loop
// keeps taking the front item.
void BlockBase::RemoveFromRow() {
    BlockGroup* row = blockGroup.Get();
    if (!row) return;
    auto& list = row->blockBases;
    auto it = std::find_if(list.begin(), list.end(), [this](const engine::Ref<BlockBase>& r) { return r.Get() == this; });
    if (it != list.end()) list.erase(it);
}

}  // namespace game
