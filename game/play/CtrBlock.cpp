/*
 * Keeps the list of live rows and moves the field on by one turn. CtrGame starts NextTurn, which
 * moves the rows, waits, finishes their moves, spawns a new top row and reports back through
 * NextTurnMoveEnd. New rows are appended, so the front of blockGroups is the oldest, which the
 * clearing after a continue relies on.
 */
#include "game/play/CtrBlock.h"

#include "engine/core/Trace.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/data/Utility.h"
#include "game/play/BlockGroup.h"
#include "game/play/CtrGame.h"
#include "game/play/CtrPool.h"
#include "game/pool/PoolManager.h"
#include "game/play/ui/CtrUI.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {

// Searches the world again when the cached object is gone or about to be destroyed; the result can
// still be null.
CtrBlock* CtrBlock::instance() {
    if (CtrBlock* c = _instance.Get(); c && !c->IsDestroyRequested()) return c;
    _instance = engine::Find<CtrBlock>();
    return _instance.Get();
}

void CtrBlock::SpwanBlock(int numY, int health) {
    if (numY < 0 || numY >= static_cast<int>(transfomY.size())) return;
    engine::Transform* at = transfomY[static_cast<size_t>(numY)].Get();
    CtrPool* pools = CtrPool::instance();
    if (!at || !pools) return;
    engine::GameObject* go = PoolManager::Spawn(pools->pBlockGroups, at->position(), 0);
    BlockGroup* row = go ? go->Get<BlockGroup>() : nullptr;
    if (!row) return;
    // A pooled row may still list items from its last use, so the list is emptied before
    // SetBlockGroup.
    row->blockBases.clear();
    blockGroups.emplace_back(row);
    row->SetBlockGroup(numY, health);
}

void CtrBlock::NextTurn(float time) { StartRoutine(NextTurnCo(time)); }

engine::Routine CtrBlock::NextTurnCo(float time) {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(SoundList::sound_play_sfx_block_down, 1);
    // A row may leave the list when its move ends; the moves are all started first.
    for (auto& ref : std::vector<engine::Ref<BlockGroup>>(blockGroups))
        if (BlockGroup* row = ref.Get()) row->Move(time);
    // The wait equals the move time, so moves are finished, and the top position vacated, before
    // the new row appears there.
    co_await engine::FixedSeconds(time);
    for (auto& ref : std::vector<engine::Ref<BlockGroup>>(blockGroups))
        if (BlockGroup* row = ref.Get()) row->FinishMove();
    CtrGame* game = CtrGame::instance();
    // CtrGame has already raised turnCount: going from turn 7 to 8, the new row gets health 8.
    SpwanBlock(0, game ? game->turnCount : 1);
    if (CtrGame* g = CtrGame::instance()) g->NextTurnMoveEnd();
}

void CtrBlock::DestroyContinueBlock() {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(SoundList::sound_play_sfx_revival, 1);
    // At most four passes, and a dead reference uses one up. A live row is not erased here, so the
    // loop advances only once Destory has taken it off the list.
    for (int i = 0; i < 4 && !blockGroups.empty(); ++i) {
        BlockGroup* row = blockGroups.front().Get();
        if (!row) {
            blockGroups.erase(blockGroups.begin());
            continue;
        }
        row->Destory(true);
    }
}

// Rows without items and dead references do not count, so an empty list is also an all clear.
void CtrBlock::CheckAllClear() {
    for (auto& ref : blockGroups)
        if (BlockGroup* row = ref.Get(); row && !row->blockBases.empty()) return;
    if (CtrUI* ui = CtrUI::instance()) ui->AllClear();
}

void CtrBlock::ShuffleSlot() {
    std::vector<engine::Ref<engine::Transform>> slots = firstTransform;
    firstTransform = Utility::ShuffleList(slots);
}

}  // namespace game
