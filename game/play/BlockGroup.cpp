/*
 * Fills a row with one pickup and some bricks, steps it down the field and clears it away.
 * SetBlockGroup builds the row, then each turn Move picks the next position and starts the tween,
 * and FinishMove puts the row exactly there. A row that arrives at the last position is destroyed,
 * and the run ends if it still held anything.
 */
#include "game/play/BlockGroup.h"

#include "engine/core/Trace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "game/play/BlockBase.h"
#include "game/play/CtrBlock.h"
#include "game/play/CtrGame.h"
#include "game/play/CtrPool.h"
#include "game/pool/PoolManager.h"

namespace game {

// Each threshold is the highest draw for its count. On turn 5, draws 0 to 20 give 2 items (21 in
// 100), 21 to 50 give 3 (30 in 100) and the rest give 4 (49 in 100). Turns above 300 always give
// 6.
int BlockGroup::CountFor(int t, int a) {
    if (t >= 0 && t <= 10) return a <= 20 ? 2 : a <= 50 ? 3 : 4;
    if (t >= 11 && t <= 20) return a <= 5 ? 2 : a <= 35 ? 3 : a <= 75 ? 4 : 5;
    if (t >= 21 && t <= 30) return a <= 25 ? 3 : a <= 60 ? 4 : a <= 85 ? 5 : 6;
    if (t >= 31 && t <= 40) return a <= 10 ? 3 : a <= 40 ? 4 : a <= 75 ? 5 : 6;
    if (t >= 41 && t <= 50) return a <= 5 ? 3 : a <= 35 ? 4 : a <= 75 ? 5 : 6;
    if (t >= 51 && t <= 60) return a <= 30 ? 4 : a <= 70 ? 5 : 6;
    if (t >= 61 && t <= 70) return a <= 25 ? 4 : a <= 65 ? 5 : 6;
    if (t >= 71 && t <= 90) return a <= 20 ? 4 : a <= 60 ? 5 : 6;
    if (t >= 91 && t <= 100) return a <= 15 ? 4 : a <= 55 ? 5 : 6;
    if (t >= 101 && t <= 200) return a <= 40 ? 5 : 6;
    if (t >= 201 && t <= 300) return a <= 30 ? 5 : 6;
    return 6;
}

int BlockGroup::GetBlockCount() {
    CtrGame* game = CtrGame::instance();
    const int t = game ? game->turnCount : 1;
    const int a = engine::Random::Range(0, 100);  // drawn for every row, even where it cannot matter
    return CountFor(t, a);
}

void BlockGroup::SetBlockGroup(int num, int health) {
    id = num;
    // A pooled row may come back with a move unfinished, and FinishMove would then throw it to the
    // old target.
    moving_ = false;
    CtrBlock* field = CtrBlock::instance();
    CtrPool* pools = CtrPool::instance();
    if (!field || !pools) return;
    field->ShuffleSlot();
    const int n = GetBlockCount();
    const int slots = static_cast<int>(field->firstTransform.size());
    // The slots also limit the count: a draw of 6 with 5 slots makes 5 items.
    for (int i = 0; i < slots && i < n; ++i) {
        // The first item is the pickup, so a count of 4 means one pickup and three bricks.
        const engine::Template* t = i == 0 ? pools->pBlockAddBall : pools->pBlockDefault;
        engine::GameObject* go = PoolManager::Spawn(t, {}, 0);
        BlockBase* item = go ? go->Get<BlockBase>() : nullptr;
        if (!item) continue;
        // Done before the item is placed, because a brick's Reset writes its local y and would
        // move it off the slot.
        item->Reset();
        go->transform()->SetParent(transform(), true);
        blockBases.emplace_back(item);
        if (engine::Transform* slot = field->firstTransform[static_cast<size_t>(i)].Get())
            go->transform()->SetPosition(slot->position());
        // RemoveFromRow finds the row through this link; without it a broken item would stay
        // listed.
        item->blockGroup = this;
        item->SetData(health);
    }
    if (engine::Trace::Enabled())
        engine::Trace::Event("row", {{"turn", CtrGame::instance() ? CtrGame::instance()->turnCount : 0},
                                     {"items", static_cast<int>(blockBases.size())}, {"health", health}});
}

void BlockGroup::Move(float time) {
    CtrBlock* field = CtrBlock::instance();
    if (!field || field->transfomY.empty()) return;
    const int last = static_cast<int>(field->transfomY.size()) - 1;
    // Stays on the last position once there: with 9 positions, 7 goes to 8 and 8 stays 8.
    id = id + 1 > last ? last : id + 1;
    engine::Transform* to = field->transfomY[static_cast<size_t>(id)].Get();
    if (!to) return;
    // Stored so that FinishMove can place the row without asking the field again.
    moveTarget_ = to->position();
    moving_ = true;
    engine::tween::Move(transform(), moveTarget_, time).SetEase(engine::Ease::InOutSine);
}

// The move ends on the physics clock (the field calls it when its wait is over), so a row
// reaches the bottom line on the same step at any frame rate: the tween only shows it.
void BlockGroup::FinishMove() {
    // Without a Move before it, or when called twice, this does nothing.
    if (!moving_) return;
    moving_ = false;
    // A tween left running would go on writing the position after the row has been placed.
    engine::tween::Kill(transform());
    transform()->SetPosition(moveTarget_);
    CtrBlock* field = CtrBlock::instance();
    const int last = field ? static_cast<int>(field->transfomY.size()) - 1 : 0;
    // Move has already raised id, so this tests the position just reached. The call also takes the
    // row off the field's blockGroups, so a caller looping over that list must allow for it to
    // shrink.
    if (field && id >= last) Destory(false);
}

void BlockGroup::Destory(bool isContinue) {
    const int n = static_cast<int>(blockBases.size());
    // Takes the front each time, since an item removes itself from the list: after A goes from A,
    // B, C, the front is B. The count from the start keeps the loop finite.
    for (int i = 0; i < n && !blockBases.empty(); ++i) {
        BlockBase* item = blockBases.front().Get();
        if (!item) {
            blockBases.erase(blockBases.begin());
            continue;
        }
        item->Destory();
        // An item that did not take itself off (already gone) must not be met again.
        if (!blockBases.empty() && blockBases.front().Get() == item) blockBases.erase(blockBases.begin());
    }
    // Uses the count taken before clearing, as the list is empty by now. A row with nothing in it
    // goes without ending the run.
    if (n > 0 && !isContinue)
        if (CtrGame* game = CtrGame::instance()) game->GameOver();
    blockBases.clear();
    if (CtrBlock* field = CtrBlock::instance()) std::erase(field->blockGroups, engine::Ref<BlockGroup>(this));
    PoolManager::Despawn(gameObject(), 0);
}

}  // namespace game
