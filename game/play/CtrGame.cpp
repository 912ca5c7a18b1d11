/*
 * Runs the turn cycle of a play session. OnCreate prepares a new or resumed run, and StartCo
 * spawns the first row and opens the input. NextTurn then locks the input, raises the turn number
 * and passes to CtrBlock, whose routine calls NextTurnMoveEnd to unlock it again. GameOver either
 * offers one continue or goes to EndRun, where playback and a real run part ways. Most
 * collaborators are fetched when needed and checked for null, so a scene lacking one of them still
 * runs.
 */
#include "game/play/CtrGame.h"

#include <algorithm>

#include "engine/core/Trace.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Utility.h"
#include "game/scenes/CoinGem.h"
#include "game/play/BlockBase.h"
#include "game/play/BlockGroup.h"
#include "game/play/CtrBlock.h"
#include "game/play/Player.h"
#include "game/play/ui/ButtonRocket.h"
#include "game/play/ui/ComboEffectText.h"
#include "game/play/ui/FastForward.h"
#include "game/play/ui/CtrUI.h"
#include "game/play/ui/GuideLine.h"
#include "game/play/ui/PopupContinue.h"
#include "game/replay/ReplayDriver.h"
#include "game/replay/ReplayRecorder.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"
#include "game/services/GPGIds.h"
#include "game/services/PlayGamesController.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {

// The cached reference is renewed when its object is gone or marked for destruction, so a reloaded
// scene gets its own controller.
CtrGame* CtrGame::instance() {
    if (CtrGame* c = _instance.Get(); c && !c->IsDestroyRequested()) return c;
    _instance = engine::Find<CtrGame>();
    return _instance.Get();
}

// Balls still in flight lock the input even when isLock is off; without a Player only the flags
// count.
bool CtrGame::IsLock() const {
    if (!isStart || isGameOver || isLock) return true;
    Player* p = Player::instance();
    return p && !p->activeBall.empty();
}

void CtrGame::OnCreate() {
    // Stays locked until StartCo has spawned the first row and waited.
    isLock = true;
    PlayManager* pm = PlayManager::Instance();
    if (!pm) return;
    // At activation, not at the first update: the frame drawn in between would show the
    // home's coin bar over the score.
    if (pm->commonUI && pm->commonUI->_CoinGem) pm->commonUI->_CoinGem->Hide();
    // These counters start from zero even for a resumed run; only turn and score are carried over.
    pm->countPlay = 0;
    pm->countBreakeBrick = 0;
    pm->countAllClear = 0;
    pm->countLuckyBonus = 0;
    pm->countHighestCombo = 0;
    // A replay brings its own start; otherwise the start panel may have asked to resume.
    const ReplayDriver* playback = driver.Get();
    // A loaded replay decides by its own record, whatever the start panel asked for.
    const bool resume = playback && playback->replay ? playback->replay->resumed : pm->isSaveGameStart;
    // The request is used up here, so the next run starts fresh unless it is asked for again.
    pm->isSaveGameStart = false;
    resumed_ = resume;
    if (!resume) {
        pm->score = 0;
        return;
    }
    // Resuming a saved run: its turn, its score, as many balls as turns, and the rocket
    // charged as far as the turn number goes.
    turnCount = playback && playback->replay ? playback->replay->startTurn : GameData::Save_Turn();
    // Taken from the same source as the turn, so a replay does not depend on the saved game.
    pm->score = playback && playback->replay ? playback->replay->startScore : GameData::Save_Score();
    if (CtrUI* ui = CtrUI::instance()) {
        ui->SetTurn(turnCount);
        if (ui->textScore) ui->textScore->SetText(Utility::ChangeThousandsSeparator(pm->score));
    }
    if (Player* p = Player::instance()) {
        p->ballMaxCount = turnCount;
        p->SetBallCount(turnCount);
    }
    if (ButtonRocket* rocket = _ButtonRocket.Get()) {
        // With a reloadMaxCount of 20, turn 25 gives a full, ready rocket, while turn 8 sets the
        // charge to 8 and only redraws the fill.
        if (rocket->reloadMaxCount <= static_cast<float>(turnCount)) {
            rocket->reloadCount = rocket->reloadMaxCount;
            rocket->Reload();
        } else {
            rocket->reloadCount = static_cast<float>(turnCount);
            rocket->SetFillAmount();
        }
    }
}

void CtrGame::OnStart() { StartRoutine(StartCo()); }

engine::Routine CtrGame::StartCo() {
    // Recording begins before the first row is spawned, so the record holds the seed and the
    // starting turn, score and ball count as they were before play.
    if (ReplayRecorder* rec = recorder.Get()) {
        PlayManager* pm = PlayManager::Instance();
        Player* p = Player::instance();
        rec->Begin(engine::Random::CurrentSeed(), resumed_, turnCount,
                   pm ? pm->score : 0, p ? p->ballMaxCount : 1);
    }
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayBGM(SoundList::sound_play_bgm(), true);
    if (Player* p = Player::instance()) p->SetData();
    co_await engine::FixedSeconds(0.01);
    if (CtrBlock* field = CtrBlock::instance()) field->SpwanBlock(0, turnCount);
    co_await engine::FixedSeconds(0.5);
    // IsLock tests both flags, so both must change before the player can aim.
    isStart = true;
    isLock = false;
    TraceTurn();
}

void CtrGame::NextTurn() {
    if (ReplayRecorder* rec = recorder.Get()) rec->VolleyEnded();
    // Locked before the turn number changes, and held through the two 0.2 second waits until
    // NextTurnMoveEnd.
    isLock = true;
    if (CtrUI* ui = CtrUI::instance())
        if (FastForward* ff = ui->_FastForward.Get()) ff->EndVolley();
    // Raised before the routine starts, because CtrBlock reads it as the health of the new row.
    ++turnCount;
    if (CtrUI* ui = CtrUI::instance()) ui->SetTurn(turnCount);
    StartRoutine(NextTurnCo());
}

engine::Routine CtrGame::NextTurnCo() {
    // Banks the finished turn's points; turnScore itself is cleared only in NextTurnMoveEnd.
    if (CtrUI* ui = CtrUI::instance()) ui->AddScore(turnScore);
    co_await engine::FixedSeconds(0.2);
    if (CtrBlock* field = CtrBlock::instance()) field->NextTurn(0.2f);
}

void CtrGame::NextTurnMoveEnd() {
    // If the run ended while the rows moved, the lock stays on and no new turn opens.
    if (isGameOver) return;
    CtrUI* ui = CtrUI::instance();
    if (ComboEffectText* banner = ui ? ui->_ComboEffectText.Get() : nullptr) {
        // The banner's flag is moved into isAllClear for the coming turn and then cleared, so each
        // all clear counts once. A turn without one resets allClearCount and breaks the series.
        if (banner->isAllClear) {
            isAllClear = true;
            banner->isAllClear = false;
        } else {
            banner->allClearCount = 0;
            isAllClear = false;
        }
    } else {
        isAllClear = false;
    }
    if (ui) ui->NextTurnReady();
    turnScore = 0;
    comboCount = 0;
    isLock = false;
    if (Player* p = Player::instance(); p && p->guideLine) p->guideLine->GuidelineOn();
    TraceTurn();
}

void CtrGame::TraceTurn() {
    if (!engine::Trace::Enabled()) return;
    PlayManager* pm = PlayManager::Instance();
    Player* p = Player::instance();
    engine::Trace::Event("turn", {{"turn", turnCount}, {"score", pm ? pm->score : 0},
                                  {"balls", p ? p->ballMaxCount : 0}});
    // What stands on the field as the turn opens.
    int bricks = 0, pickups = 0, lowest = -1;
    // Wider than int, because it sums the health of all bricks on the field.
    long long numbers = 0;
    if (CtrBlock* field = CtrBlock::instance())
        for (auto& rowRef : field->blockGroups) {
            BlockGroup* row = rowRef.Get();
            if (!row || row->blockBases.empty()) continue;
            // Keeps the largest row id among rows that hold items; -1 means the field is empty.
            lowest = std::max(lowest, row->id);
            for (auto& itemRef : row->blockBases) {
                BlockBase* b = itemRef.Get();
                if (!b) continue;
                // Bricks of 8, 8 and 3 with one pickup give bricks 3, numbers 19 and pickups 1.
                if (b->isBall) ++pickups;
                else ++bricks, numbers += b->blockHealth;
            }
        }
    engine::Trace::Event("field", {{"turn", turnCount}, {"bricks", bricks}, {"numbers", numbers},
                                   {"pickups", pickups}, {"lowestRow", lowest}});
}

void CtrGame::GameOver() {
    engine::Log::Info("GameOver");
    isGameOver = true;
    PlayManager* pm = PlayManager::Instance();
    if (pm) pm->turn = turnCount;
    engine::Trace::Event("gameover", {{"turn", turnCount}, {"score", pm ? pm->score : 0}, {"continued", isContinue}});
    if (SoundManager* sm = SoundManager::Instance()) sm->PauseBGM();
    // The continue has already been used, so a second game over ends the run without another
    // offer.
    if (isContinue) {
        EndRun();
        return;
    }
    if (pm && !IsReplaying()) PlayGamesController::AddScoreToLeaderBoard(GPGIds::leaderboard_highscore, pm->score);
    CtrUI* ui = CtrUI::instance();
    if (PopupContinue* offer = ui ? ui->_PopupContinue.Get() : nullptr) {
        offer->Open();
    } else {
        // Without an offer to answer, the run would wait for ever: it ends as if declined.
        EndRun();
    }
}

void CtrGame::EndRun() {
    // Playback is tested first and returns, so it neither finishes a recording nor loads the
    // result scene from here.
    if (ReplayDriver* d = driver.Get()) {
        d->RunEnded();
        return;
    }
    if (ReplayRecorder* rec = recorder.Get()) rec->Finish();
    if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_result, false);
}

void CtrGame::Continue() {
    // Allows one continue per run and also ignores a repeated press.
    if (isContinue) return;
    isContinue = true;
    if (ReplayRecorder* rec = recorder.Get()) rec->ContinueTaken();
    if (SoundManager* sm = SoundManager::Instance()) sm->ResumeBGM();
    if (CtrUI* ui = CtrUI::instance(); ui && ui->_PopupContinue) ui->_PopupContinue->Close();
    StartRoutine(ContinueCo());
}

// Clears the lowest rows first and gives them a moment before the player is set going again.
engine::Routine CtrGame::ContinueCo() {
    if (CtrBlock* field = CtrBlock::instance()) field->DestroyContinueBlock();
    co_await engine::FixedSeconds(0.1);
    if (Player* p = Player::instance()) p->ContinuePlayer();
}

bool CtrGame::IsVerifying() const {
    const ReplayDriver* d = driver.Get();
    return d && d->verify;
}

// num and the used places in clicks_ rise together here and fall together in OnUpdate.
void CtrGame::ShotSound() {
    if (num > 2) return;
    ++num;
    // Without a clip the length is zero, so the place frees in the next frame that updates.
    const double length = clip ? clip->length() : 0.0;
    for (Click& c : clicks_)
        if (!c.on) {
            c = {engine::Time::now() + length, engine::Time::frame(), true};
            break;
        }
    // The place is taken before this test, so the count runs the same whether or not sound is
    // heard.
    if (engine::AudioSource* a = audio.Get(); a && engine::AudioSource::Heard()) {
        a->SetVolume(Data::VolumeEffect());
        a->PlayOneShot(clip);
    }
}

void CtrGame::OnUpdate() {
    // A click's place frees once its clip has played, never in the frame it began.
    const double now = engine::Time::now();
    for (Click& c : clicks_) {
        // A 0.08 second clip begun at 10.00 holds its place until the first update at or after
        // 10.08.
        if (!c.on || now < c.end || engine::Time::frame() == c.frame) continue;
        c.on = false;
        if (num > 0) --num;
    }
}

}  // namespace game
