/*
 * Runs a volley from the shot to the next turn as a chain of routines: ShotBall() starts
 * ShotBallCo(), OnFixedUpdate() launches the balls, CheckTurnCo() waits for activeBall to empty,
 * and ReadyPlayerCo() credits the pickups and calls CtrGame::NextTurn(). ReturnBall() cuts the
 * chain and rejoins it at ReadyPlayerCo(), while ContinuePlayer() credits the pickups, clears
 * isGameOver and calls NextTurnMoveEnd() instead. ballMaxCount is the size of a volley and grows
 * in CreditPickups(); ballCount_ is what is left to fire and is refilled from it. SetData() has to
 * run before the first shot, because it picks the template that LaunchOne() spawns.
 */
#include "game/play/Player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Trace.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/content/BallSkins.h"
#include "game/data/GameData.h"
#include "game/play/Ball.h"
#include "game/play/BlockBase.h"
#include "game/play/CtrGame.h"
#include "game/content/PlayLayout.h"
#include "game/pool/PoolManager.h"
#include "game/play/ui/CtrUI.h"
#include "game/play/ui/FastForward.h"
#include "game/play/ui/GuideLine.h"
#include "game/replay/ReplayRecorder.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {
namespace {

// Not a multiple of the 0.02 s step, so the gaps are uneven: balls 1 to 5 leave in steps 2, 4, 6,
// 7 and 9.
constexpr double kLaunchInterval = 0.035;

void PlaySound(const std::string& name) {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(name, 1);
}

}  // namespace

Player* Player::instance() {
    // The cached player is returned even while its object is inactive, so ButtonRocket can switch
    // back on the player it switched off.
    if (Player* p = _instance.Get(); p && !p->IsDestroyRequested()) return p;
    _instance = engine::Find<Player>();
    return _instance.Get();
}

void Player::SetData() {
    int skin = BallSkins::Equipped();  // a stored skin outside the table or not owned: skin 0
    // The size test comes first, since an index past the end of balls must not be read; an empty
    // slot falls back to skin 0 too.
    if (skin >= static_cast<int>(balls.size()) || !balls[static_cast<size_t>(skin)]) {
        engine::Log::Warning("Ball skin " + std::to_string(skin) + " is not available; using skin 0");
        skin = 0;
    }
    selectBall = balls.empty() ? nullptr : balls[static_cast<size_t>(skin)];
    if (engine::GameObject* marker = center.Get())
        if (auto* r = marker->Get<engine::SpriteRenderer>())
            r->sprite = engine::Assets::Sprite(BallSkins::PlaySpriteName(skin));
    PoolManager::CreatePool(selectBall, 50, false, 0);
    shotRot = engine::GameObject::Create("ShotRot");
    if (GuideLine* g = guideLine.Get()) nextPosition = g->transform()->position();
    // The height is the player's own, not the aim line's; SetNextPositionX() later changes x
    // alone.
    nextPosition.y = transform()->position().y;
    SetBallCount(ballCount_);
}

void Player::SetBallCount(int n) {
    ballCount_ = std::max(0, n);
    if (CtrUI* ui = CtrUI::instance()) ui->SetBallCount(ballCount_);
}

void Player::ShotBall() {
    CtrUI* ui = CtrUI::instance();
    if (ui) ui->SetReturnBallButton(true);
    isReturnBall = false;
    GuideLine* g = guideLine.Get();
    if (g && shotRot) {
        // A copy of the aim as it was at the shot: SetNextPositionX() moves the aim line and
        // zeroes its rotation, which leaves shotRot untouched.
        shotRot->transform()->SetPosition(g->transform()->position());
        shotRot->transform()->SetRotation(g->transform()->rotation());
    }
    CtrGame* game = CtrGame::instance();
    if (game) game->isLock = true;
    if (ReplayRecorder* rec = game ? game->recorder.Get() : nullptr) rec->Shot(g ? g->transform()->rotation() : 0.f);
    shotTime_ = engine::Time::now();
    if (CtrUI* hud = CtrUI::instance())
        if (FastForward* ff = hud->_FastForward.Get()) ff->BeginVolley();
    if (engine::Trace::Enabled())
        engine::Trace::Event("shot", {{"turn", game ? game->turnCount : 0},
                                      {"balls", ballMaxCount},
                                      {"angle", g ? g->transform()->rotation() : 0.f}});
    StartRoutine(ShotBallCo());
    if (g) g->GuidelineOff();
}

engine::Routine Player::ShotBallCo() {
    if (center) center->SetActive(false);
    // Fixed for the whole volley, so that balls still to be launched start here even if
    // SetNextPositionX() moves the aim line meanwhile.
    launchPoint_ = guideLine ? guideLine->transform()->position() : transform()->position();
    launched_ = 0;
    if (ballMaxCount > 0) LaunchOne();  // the first at once
    launchStep_ = 1;                    // the next fixed step is 0.02 s after it
    launching_ = true;
    while (launching_) co_await engine::NextStep();
    ShowBallCount(false, 0.1f);
    // Started only after the last launch: with balls still to come, activeBall can be empty for a
    // moment, and the turn would end too early.
    StartRoutine(CheckTurnCo());
}

// Ball i leaves in the first fixed step at or after i x 0.035 s from the first (counting
// 0.02 s a step), and the launcher watches for the end of the volley (N + 1) x 0.035 s
// after the first ball.
void Player::OnFixedUpdate() {
    if (!launching_) return;
    // The small addition makes up for the float step falling just short of 0.02. With 3 balls the
    // volley ends at 4 x 0.035 = 0.14 s, which is step 7; without it 7 steps would stay slightly
    // below 0.14 and the end would slip to step 8.
    const double now = launchStep_ * static_cast<double>(engine::Time::fixedStep) + 1e-6;  // float step
    while (launched_ < ballMaxCount && now >= kLaunchInterval * launched_) LaunchOne();
    if (launched_ >= ballMaxCount && now >= kLaunchInterval * (ballMaxCount + 1)) launching_ = false;
    ++launchStep_;
}

void Player::LaunchOne() {
    // Counted before the spawn, so a spawn that yields no ball still uses up its turn and the loop
    // in OnFixedUpdate() comes to an end. Such a ball never enters activeBall, so nothing waits
    // for it.
    ++launched_;
    if (CtrGame* game = CtrGame::instance()) game->ShotSound();
    engine::GameObject* go = PoolManager::Spawn(selectBall, launchPoint_, 0);
    Ball* ball = go ? go->Get<Ball>() : nullptr;
    SetBallCount(ballCount_ - 1);
    if (ball) {
        activeBall.emplace_back(ball);
        ball->SetData(1);
    }
}

// Waits on the size of the list and not on the balls themselves, so whatever takes a ball out of
// play must also remove its entry from activeBall.
engine::Routine Player::CheckTurnCo() {
    while (!activeBall.empty()) co_await engine::NextStep();
    StartRoutine(ReadyPlayerCo());
}

void Player::ShowBallCount(bool visible, float duration) {
    CtrUI* ui = CtrUI::instance();
    engine::Text* text = ui ? ui->textBallCount.Get() : nullptr;
    if (!text) return;
    // Ends a fade still running, so that the fade-out of a launch and the fade-in of the next turn
    // do not pull at the same text.
    engine::tween::Kill(text);
    engine::tween::Fade(text, visible ? 1.f : 0.f, duration).SetEase(engine::Ease::OutCubic);
}

// Only the flight and its effects; the list stays as it is, for CreditPickups() to count and clear
// afterwards.
void Player::GatherPickups(float duration, bool sounds) {
    for (auto& ref : addBallBlock) {
        BlockBase* pickup = ref.Get();
        if (!pickup) continue;
        engine::tween::Kill(pickup->transform());
        engine::tween::Move(pickup->transform(), nextPosition, duration);
        if (sounds) PlaySound(SoundList::sound_play_sfx_ball_comback);
        if (engine::ParticleBurst* fx = fxGet.Get()) {
            fx->transform()->SetPosition(nextPosition);
            fx->Play();
        }
    }
}

void Player::ShowGainedBalls(int n) {
    engine::WorldText* label = textGetBallCount.Get();
    if (!label || n <= 0) return;
    label->SetText("+" + std::to_string(n));
    engine::tween::Kill(label->transform());
    engine::tween::Kill(label);
    // Beside the launch point on the side away from the ball count, so the two never meet;
    // against a wall, where that side has no room, it stands over the count instead.
    const float countSide = CtrUI::BallCountSide(nextPosition.x);
    float x = nextPosition.x - countSide * 0.46f, y = nextPosition.y + 0.3f;
    if (std::fabs(x) > PlayLayout::kHalfWidth - 0.35f) {
        x = nextPosition.x + countSide * 0.46f;
        y += 0.45f;
    }
    label->transform()->SetPosition({x, y, nextPosition.z});
    label->color.a = 1;
    engine::tween::MoveY(label->transform(), 0.5f, 0.2f).Relative().SetEase(engine::Ease::OutCubic);
    engine::tween::Fade(label, 0.f, 1.f).SetEase(engine::Ease::Linear).Delay(0.2f);
}

engine::Routine Player::ReadyPlayerCo() {
    if (engine::Trace::Enabled()) {
        CtrGame* game = CtrGame::instance();
        engine::Trace::Event("volley", {{"turn", game ? game->turnCount : 0},
                                        {"seconds", engine::Time::now() - shotTime_},
                                        {"balls", ballMaxCount},
                                        {"pickups", static_cast<int>(addBallBlock.size())},
                                        {"recalled", isReturnBall}});
    }
    CtrUI* ui = CtrUI::instance();
    if (ui) ui->SetReturnBallButton(false);
    PlaySound(SoundList::sound_play_sfx_ball_comback);
    ShowBallCount(true, 0.1f);
    if (ui) ui->PlaceBallCount(nextPosition.x);
    SetBallCount(ballMaxCount);
    GatherPickups(0.1f, true);
    // Longer than the 0.1 s flight, so the pickups arrive before CreditPickups() calls Destory()
    // on them.
    co_await engine::FixedSeconds(0.15);
    CreditPickups();
    if (CtrGame* game = CtrGame::instance()) game->NextTurn();
}

// One more ball per collected pickup; the pickups go and the volley is over.
void Player::CreditPickups() {
    // Taken before the pickups go. With 10 balls and 3 pickups the label shows +3 and the next
    // volley has 13.
    const int n = static_cast<int>(addBallBlock.size());
    ShowGainedBalls(n);
    // Walks a copy, so the loop stays valid even if Destory() changes addBallBlock.
    for (auto& ref : std::vector<engine::Ref<BlockBase>>(addBallBlock))
        if (BlockBase* pickup = ref.Get()) pickup->Destory();
    ballMaxCount += n;
    SetBallCount(ballMaxCount);
    addBallBlock.clear();
    isFirst = false;
}

// Sets up the next shot: moves the launch point, straightens the aim and shows the marker that
// ShotBallCo() hid.
void Player::SetNextPositionX(float posX) {
    nextPosition.x = posX;
    if (GuideLine* g = guideLine.Get()) {
        engine::Vec3 p = g->transform()->position();
        p.x = posX;
        g->transform()->SetPosition(p);
        g->transform()->SetRotation(0);
    }
    if (center) center->SetActive(true);
    PlaySound(SoundList::sound_play_sfx_ball_comback);
}

void Player::ReturnBall() {
    // Stops the pending routines first, or CheckTurnCo() would see the emptied list and start a
    // second ReadyPlayerCo(). launching_ must be cleared as well, because OnFixedUpdate() is no
    // routine and would go on firing.
    StopAllRoutines();
    launching_ = false;
    if (CtrUI* ui = CtrUI::instance()) ui->SetReturnBallButton(false);
    for (auto& ref : std::vector<engine::Ref<Ball>>(activeBall))
        if (Ball* ball = ref.Get()) ball->ReturnBall();
    StartRoutine(ReturnBallCo());
}

engine::Routine Player::ReturnBallCo() {
    co_await engine::FixedSeconds(0.25);
    activeBall.clear();
    // The x stays the same; the call is for its other effects, the straightened aim and the
    // visible marker.
    SetNextPositionX(nextPosition.x);
    StartRoutine(ReadyPlayerCo());
}

void Player::ContinuePlayer() { StartRoutine(ContinuePlayerCo()); }

// The counterpart of ReadyPlayerCo() for carrying on after a game over; isGameOver is cleared
// before the turn loop is called again.
engine::Routine Player::ContinuePlayerCo() {
    CtrUI* ui = CtrUI::instance();
    if (ui) ui->SetReturnBallButton(false);
    ShowBallCount(true, 0.1f);
    SetBallCount(ballMaxCount);
    GatherPickups(0.15f, false);
    co_await engine::FixedSeconds(0.15);
    CreditPickups();
    if (CtrGame* game = CtrGame::instance()) {
        game->isGameOver = false;
        game->NextTurnMoveEnd();
    }
}

}  // namespace game
