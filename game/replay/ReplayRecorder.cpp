/*
 * Builds the record of one run in memory and hands it to disk once, at the end. Begin stamps the
 * start figures; after that each input goes through Add, which tags it with the step count since
 * this component was created. Landed holds the step of a volley's first landing until VolleyEnded
 * packs it, with the figures and a field digest, into a check event. Finish freezes the outcome,
 * after which no event is added.
 */
#include "game/replay/ReplayRecorder.h"

#include <algorithm>
#include <cstring>

#include "engine/app/App.h"
#include "engine/core/Trace.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/play/BlockBase.h"
#include "game/play/BlockGroup.h"
#include "game/play/CtrBlock.h"
#include "game/play/CtrGame.h"
#include "game/play/Player.h"
#include "game/replay/LastReplay.h"
#include "game/replay/ReplayFiles.h"
#include "game/replay/ReplayFormat.h"
#include "game/scenes/PlayManager.h"

#ifndef VOLLEY_VERSION
#define VOLLEY_VERSION "unknown"
#endif

namespace game {
namespace {

// Copies the bit pattern, so two values compare equal only when they are identical; 0 and -0 give
// different results.
std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// FNV-1a, a word at a time.
void Mix(std::uint32_t& h, std::uint32_t v) {
    // Takes the low byte first by shifting, so the digest doesn't depend on the machine's byte
    // order.
    for (int i = 0; i < 4; ++i) {
        h ^= (v >> (8 * i)) & 0xFFu;
        h *= 16777619u;
    }
}

}  // namespace

void ReplayRecorder::OnCreate() { base_ = engine::Time::stepsDone(); }

// Inside a step's OnFixedUpdate (a bot deciding on the physics clock) an input lands
// before that step's physics: it counts as given after the steps before it.
std::uint32_t ReplayRecorder::Step() const {
    // Clamps to the 32-bit maximum instead of wrapping round to small step numbers.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(engine::Time::stepsDone() - base_, 0xFFFFFFFFu));
}

void ReplayRecorder::Begin(std::uint64_t seed, bool resumed, int turn, int score, int balls) {
    replay_.build = VOLLEY_VERSION;
    replay_.seed = seed;
    replay_.resumed = resumed;
    replay_.startTurn = turn;
    replay_.startScore = score;
    replay_.startBalls = balls;
}

void ReplayRecorder::Add(Replay::Kind kind, std::uint32_t value) {
    // A run never comes near this; a runaway one stops growing its record.
    if (finished_ || replay_.events.size() >= ReplayFormat::kMaxEvents) return;
    Replay::Event e;
    e.step = Step();
    e.kind = kind;
    e.value = value;
    replay_.events.push_back(e);
}

void ReplayRecorder::Shot(float aim) {
    // Clears the previous volley's landing so that the next Landed call is taken.
    landing_ = -1;
    Add(Replay::Kind::Shot, Bits(aim));
}
void ReplayRecorder::Rocket(int lane) { Add(Replay::Kind::Rocket, static_cast<std::uint32_t>(lane)); }
void ReplayRecorder::CallBack() { Add(Replay::Kind::CallBack, 0); }
void ReplayRecorder::ContinueTaken() { Add(Replay::Kind::Continue, 0); }
void ReplayRecorder::Declined() { Add(Replay::Kind::Decline, 0); }

void ReplayRecorder::Landed() {
    // Later balls of the same volley find a value of 0 or more here and change nothing. A volley
    // with no landing keeps -1.
    if (landing_ < 0) landing_ = static_cast<std::int64_t>(engine::Time::fixedStepCount() - base_);
}

std::uint32_t ReplayRecorder::FieldDigest() {
    std::uint32_t h = 2166136261u;
    CtrBlock* field = CtrBlock::instance();
    if (!field) return h;
    for (auto& rowRef : field->blockGroups) {
        BlockGroup* row = rowRef.Get();
        if (!row) continue;
        // The row's id goes in even when none of its items count, so an empty row still changes
        // the digest.
        Mix(h, static_cast<std::uint32_t>(row->id));
        for (auto& itemRef : row->blockBases) {
            BlockBase* b = itemRef.Get();
            // Items already marked destroyed are skipped, though the row still holds them.
            if (!b || b->isDestory) continue;
            Mix(h, Bits(b->transform()->localPosition().x));
            Mix(h, static_cast<std::uint32_t>(b->blockHealth));
            Mix(h, b->isBall ? 1u : 0u);
        }
    }
    return h;
}

Replay::Outcome ReplayRecorder::Current() const {
    Replay::Outcome o;
    CtrGame* game = CtrGame::instance();
    PlayManager* pm = PlayManager::Instance();
    o.turn = game ? game->turnCount : 0;
    o.score = pm ? pm->score : 0;
    o.bricks = pm ? pm->countBreakeBrick : 0;
    o.combos = std::max(highestCombo_, game ? game->comboCount : 0);
    if (pm) o.combos = std::max(o.combos, pm->countHighestCombo);
    return o;
}

void ReplayRecorder::VolleyEnded() {
    CtrGame* game = CtrGame::instance();
    Player* player = Player::instance();
    // Updated before the early return below, so the highest combo stays right even when the event
    // list is full.
    if (game) highestCombo_ = std::max(highestCombo_, game->comboCount);
    if (finished_ || replay_.events.size() >= ReplayFormat::kMaxEvents) return;
    const Replay::Outcome now = Current();
    Replay::Event e;
    e.step = Step();
    e.kind = Replay::Kind::Check;
    e.check.turn = now.turn;
    // Adds turnScore to the score, which Current() leaves out, so a check's score can be higher
    // than an outcome's taken at the same moment.
    e.check.score = now.score + (game ? game->turnScore : 0);
    e.check.bricks = now.bricks;
    e.check.balls = player ? player->ballMaxCount : 0;
    e.check.landingX = Bits(player ? player->nextPosition.x : 0.f);
    e.check.landingStep = landing_;
    e.check.field = FieldDigest();
    replay_.events.push_back(e);
}

Replay::Outcome ReplayRecorder::Finish() {
    // A second call returns the first claim and neither recomputes nor writes it again.
    if (finished_) return replay_.claim;
    replay_.claim = Current();
    // The end never lies before the last event: with a last event on step 900 and Step() at 880,
    // endStep is 900.
    replay_.endStep = std::max(Step(), replay_.events.empty() ? 0u : replay_.events.back().step);
    finished_ = true;
    if (writes) Write();
    return replay_.claim;
}

void ReplayRecorder::Write() {
    engine::App* app = engine::App::Instance();
    if (!app) return;
    std::string error;
    const std::string path = ReplayFiles::Save(app->dataDir(), replay_, error);
    // An empty path means that saving failed; LastReplay then keeps what it had.
    if (path.empty()) {
        engine::Log::Warning("The replay of this run was not written: " + error);
        return;
    }
    LastReplay::Set(path);
    engine::Trace::Event("replay", {{"op", "written"}, {"path", path}, {"turn", replay_.claim.turn},
                                    {"score", replay_.claim.score}});
}

}  // namespace game
