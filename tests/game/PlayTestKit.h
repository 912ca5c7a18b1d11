#pragma once
// The play scene under test: opened headless with the game's content, with handles on
// its controllers and small moves a test makes (aim and fire, clear the field, lay out
// a row of its own).
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/testing/Harness.h"
#include "game/data/Data.h"
#include "game/play/Ball.h"
#include "game/play/BlockBall.h"
#include "game/play/BlockBase.h"
#include "game/play/BlockGroup.h"
#include "game/play/CtrBlock.h"
#include "game/play/CtrGame.h"
#include "game/content/PlayLayout.h"
#include "game/play/Player.h"
#include "game/play/ui/CtrUI.h"
#include "game/play/ui/GuideLine.h"
#include "game/scenes/PlayManager.h"
#include "tests/game/GameHarness.h"

namespace play_test {

using namespace game;

inline engine::testing::HarnessOptions PlayOptions(engine::testing::HarnessOptions o = {}) {
    if (o.scene.empty()) o.scene = Data::scene_play;
    return game::testing::GameOptions(o);
}

struct Play {
    engine::testing::Harness h;

    explicit Play(engine::testing::HarnessOptions o = {}) : h(PlayOptions(o)) {}

    CtrGame* game() { return CtrGame::instance(); }
    Player* player() { return Player::instance(); }
    CtrBlock* field() { return CtrBlock::instance(); }
    CtrUI* ui() { return CtrUI::instance(); }
    PlayManager* pm() { return PlayManager::Instance(); }
    GuideLine* guide() { return player()->guideLine.Get(); }

    // Runs until the field takes input again.
    bool WaitOpen(double timeout = 30) {
        return h.RunUntil([&] { return game() && !game()->IsLock(); }, timeout);
    }
    bool WaitVolleyOver(double timeout = 30) {
        return h.RunUntil([&] { return player()->activeBall.empty(); }, timeout);
    }

    void Aim(float degrees) { guide()->transform()->SetRotation(degrees); }
    void Fire(float degrees) {
        Aim(degrees);
        player()->ShotBall();
    }

    // Every row goes, as a continue would take it (no game over, no all clear).
    void ClearField() {
        for (auto& r : std::vector<engine::Ref<BlockGroup>>(field()->blockGroups))
            if (BlockGroup* row = r.Get()) row->Destory(true);
    }

    // A new row at row position `pos` with the turn's draw, its items then kept or removed.
    BlockGroup* SpawnRow(int pos, int health) {
        field()->SpwanBlock(pos, health);
        return field()->blockGroups.back().Get();
    }
    static std::vector<BlockBase*> Items(BlockGroup* row, bool pickups) {
        std::vector<BlockBase*> out;
        for (auto& r : row->blockBases)
            if (BlockBase* b = r.Get(); b && b->isBall == pickups) out.push_back(b);
        return out;
    }
    static BlockBall* Pickup(BlockGroup* row) {
        auto p = Items(row, true);
        return p.empty() ? nullptr : dynamic_cast<BlockBall*>(p.front());
    }
    // Takes an item off its row as a cleared row would: no combo, no score, no all clear.
    static void Remove(BlockBase* item) { item->Destory(); }

    // One ball hit on an item, as the physics would deliver it.
    static void Hit(BlockBase* item) {
        engine::Collision c;
        item->InDamage(c);
    }

    int Count(const std::string& event) const { return h.TraceCount(event); }
    // All-clear events (traced by the banner when it grants the bonus).
    int FieldAllClears() const {
        int n = 0;
        for (const auto& e : h.TraceEvents()) n += e.value("event", "") == "allclear" && e.contains("turn");
        return n;
    }
};

}  // namespace play_test
