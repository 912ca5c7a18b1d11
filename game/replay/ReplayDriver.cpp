/*
 * Feeds the inputs of a replay file back into the running game and judges whether the run goes the
 * same way. A hook before each fixed step first compares the checks that the recorder has taken
 * since the last step, then applies the file's inputs that are due. Differences go to the shared
 * ReplayMode verdict, where only the first is kept, and they do not stop the run. The run stops
 * when the game reports its end through RunEnded or when it passes the file's bounds. After that
 * the verdict is fixed, and the app quits or the viewer is taken away.
 */
#include "game/replay/ReplayDriver.h"

#include <cstdio>
#include <cstring>

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/data/Data.h"
#include "game/play/CtrGame.h"
#include "game/play/Player.h"
#include "game/play/ui/ButtonRocket.h"
#include "game/play/ui/CtrUI.h"
#include "game/play/ui/GuideLine.h"
#include "game/play/ui/PopupContinue.h"
#include "game/play/ui/PopupPause.h"
#include "game/replay/ReplayMode.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayWatch.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"

namespace game {
namespace {

// Copies the bits instead of converting the number, so the aim is exactly the recorded one:
// 0x3f800000 gives 1.0, not 1065353216.
float FloatOf(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::string HexOf(std::uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%08x", v);
    return b;
}

const char* KindName(Replay::Kind k) {
    switch (k) {
        case Replay::Kind::Shot: return "shot";
        case Replay::Kind::Rocket: return "rocket";
        case Replay::Kind::CallBack: return "call-back";
        case Replay::Kind::Continue: return "continue";
        case Replay::Kind::Decline: return "decline";
        case Replay::Kind::Check: return "check";
    }
    return "input";
}

// The first field in which two checks differ, said as "what: re-played, claimed".
std::string CheckDiff(const Replay::Check& got, const Replay::Check& want) {
    auto num = [](const char* name, long long a, long long b) {
        return std::string(name) + " " + std::to_string(a) + " where the file has " + std::to_string(b);
    };
    if (got.turn != want.turn) return num("turn", got.turn, want.turn);
    if (got.score != want.score) return num("score", got.score, want.score);
    if (got.bricks != want.bricks) return num("bricks broken", got.bricks, want.bricks);
    if (got.balls != want.balls) return num("balls", got.balls, want.balls);
    if (got.landingStep != want.landingStep) return num("first landing at step", got.landingStep, want.landingStep);
    // The launch point is compared as raw bits, so a change in the last bit already counts, and it
    // is printed in hex to make that visible.
    if (got.landingX != want.landingX)
        return "launch point x " + HexOf(got.landingX) + " where the file has " + HexOf(want.landingX);
    // Reached without a test of its own, so callers must pass two checks that differ. OutcomeDiff
    // ends the same way with the combo.
    return "field digest " + HexOf(got.field) + " where the file has " + HexOf(want.field);
}

std::string OutcomeDiff(const Replay::Outcome& got, const Replay::Outcome& want) {
    auto num = [](const char* name, int a, int b) {
        return std::string("the run ended with ") + name + " " + std::to_string(a) + ", the file claims " +
               std::to_string(b);
    };
    if (got.turn != want.turn) return num("turn", got.turn, want.turn);
    if (got.score != want.score) return num("score", got.score, want.score);
    if (got.bricks != want.bricks) return num("bricks", got.bricks, want.bricks);
    return num("highest combo", got.combos, want.combos);
}

}  // namespace

void ReplayDriver::OnCreate() {
    if (engine::App* app = engine::App::Instance()) {
        // The hook holds a Ref and asks it again on each call, so a driver that is gone is
        // skipped. The App has one such slot, and OnDestroy empties it.
        engine::Ref<ReplayDriver> self = this;
        app->beforeFixedStep = [self] {
            if (ReplayDriver* d = self.Get()) d->BeforeStep();
        };
    }
}

void ReplayDriver::OnDestroy() {
    if (engine::App* app = engine::App::Instance()) app->beforeFixedStep = nullptr;
}

void ReplayDriver::OnStart() {
    // The verify flag must be set before OnStart, since it is read here once to decide on the
    // buttons.
    if (!verify) BlockPlayerInput();
}

// Watching, only pause and fast-forward are the player's: the aim area refuses input
// itself (CtrGame::isWatching), and these buttons stop answering.
void ReplayDriver::BlockPlayerInput() {
    CtrUI* ui = CtrUI::instance();
    if (!ui) return;
    auto block = [](engine::GameObject* holder) {
        if (!holder) return;
        std::vector<engine::Button*> buttons;
        holder->GetAllInChildren<engine::Button>(buttons);
        for (engine::Button* b : buttons) b->interactable = false;
    };
    block(ui->btnReturnBall.Get());
    if (ButtonRocket* rocket = ui->_ButtonRocket.Get()) {
        block(rocket->buttonRocket.Get());
        block(rocket->rocketArea.Get());
        block(rocket->buttonClose.Get());
    }
    if (PopupContinue* offer = ui->_PopupContinue.Get()) {
        block(offer->buttonContinue.Get());
        block(offer->btnNoThanks.Get());
    }
    if (PopupPause* pause = ui->_PopupPause.Get()) pause->SetWatching();
}

// Each case tests its conditions before it touches the game, so a refused input changes nothing
// and only fills in the reason.
bool ReplayDriver::Apply(const Replay::Event& e, std::string& refused) {
    CtrGame* game = CtrGame::instance();
    Player* player = Player::instance();
    CtrUI* ui = CtrUI::instance();
    ButtonRocket* rocket = ui ? ui->_ButtonRocket.Get() : nullptr;
    PopupContinue* offer = ui ? ui->_PopupContinue.Get() : nullptr;
    if (!game || !player || !ui) return refused = "the play field is not there", false;
    switch (e.kind) {
        case Replay::Kind::Shot: {
            if (game->IsLock() || (rocket && rocket->IsChoosing()) || !player->guideLine)
                return refused = "the field takes no shot now", false;
            // ShotBall takes no aim, so the guide line has to be turned to the recorded angle
            // first.
            player->guideLine->transform()->SetRotation(FloatOf(e.value));
            player->ShotBall();
            return true;
        }
        case Replay::Kind::Rocket:
            if (game->IsLock() || !rocket || !rocket->isRocketReady) return refused = "the rocket is not ready", false;
            // One recorded event stands for two clicks: the rocket button, then the lane.
            rocket->Click_Rocket();
            rocket->Click_Rocket_Area(static_cast<int>(e.value));
            return true;
        case Replay::Kind::CallBack:
            if (player->activeBall.empty() || player->isReturnBall) return refused = "no balls to call back", false;
            ui->Click_ReturnBall();
            return true;
        case Replay::Kind::Continue:
            if (!offer || !offer->IsOpen() || game->isContinue) return refused = "no continue is offered", false;
            game->Continue();
            return true;
        case Replay::Kind::Decline:
            if (!offer || !offer->IsOpen()) return refused = "no continue is offered", false;
            offer->Click_NoThanks();
            return true;
        case Replay::Kind::Check: return true;
    }
    return true;
}

void ReplayDriver::BeforeStep() {
    ReplayRecorder* rec = recorder.Get();
    // The replay and the recorder are set from outside, so steps that come before both are there
    // do nothing.
    if (ended_ || !replay || !rec) return;
    // Comparing comes before applying, so a check that already differs is noted ahead of trouble
    // with this step's inputs.
    CompareChecks();
    if (ended_) return;
    const std::uint32_t step = rec->Step();
    lastStep_ = step;
    const auto& events = replay->events;
    // Applies everything due, in file order. With events at steps 100, 100 and 130, step 100 takes
    // the first two and leaves the third waiting.
    while (next_ < events.size() && events[next_].step <= step) {
        // The cursor moves on before the input is tried, so a refused input is not tried again.
        const Replay::Event& e = events[next_++];
        // Checks are no inputs; CompareChecks walks them with its own cursor.
        if (e.kind == Replay::Kind::Check) continue;
        std::string refused;
        // A late input is reported but not applied: an event of step 95 first met at step 100
        // could no longer have its recorded effect.
        if (e.step < step) Differ(step, std::string("the ") + KindName(e.kind) + " of step " + std::to_string(e.step) + " came too late");
        else if (!Apply(e, refused)) Differ(step, std::string("the ") + KindName(e.kind) + " was refused: " + refused);
        // The handlers called by Apply are game code, and if one of them leads to RunEnded, no
        // further input may follow the verdict.
        if (ended_) return;
    }
    // Bounded by the file itself: never past its turn, never long past its last step.
    CtrGame* game = CtrGame::instance();
    // With a claim of turn 12 the run may still be in turn 12, and is stopped as soon as the count
    // shows 13.
    if (game && game->turnCount > replay->claim.turn) {
        Differ(step, "the re-play went on past the claimed turn " + std::to_string(replay->claim.turn));
        Stop();
    } else if (step > replay->endStep + kTailSteps) {
        // With an end step of 5000 the run may go on up to step 35000 and is stopped at 35001.
        Differ(step, "the re-play did not end within " + std::to_string(kTailSteps) + " steps of the file's end");
        Stop();
    }
}

void ReplayDriver::CompareChecks() {
    ReplayRecorder* rec = recorder.Get();
    if (!rec) return;
    const auto& mine = rec->replay().events;
    const auto& theirs = replay->events;
    // Pairs the recorder's first check with the file's first, the second with the second, and so
    // on, whatever inputs lie between them. Both cursors are members, so each call carries on
    // where the last one stopped.
    for (; seen_ < mine.size(); ++seen_) {
        if (mine[seen_].kind != Replay::Kind::Check) continue;
        while (fileCheck_ < theirs.size() && theirs[fileCheck_].kind != Replay::Kind::Check) ++fileCheck_;
        const Replay::Check& got = mine[seen_].check;
        // The file has run out of checks, so there is nothing to compare with; the loop still goes
        // on, to mark the recorder's events as seen.
        if (fileCheck_ >= theirs.size()) {
            Differ(mine[seen_].step, "a volley of turn " + std::to_string(got.turn) + " that the file does not have");
            continue;
        }
        const Replay::Check& want = theirs[fileCheck_++].check;
        if (!(got == want))
            Differ(mine[seen_].step, "after the volley of turn " + std::to_string(want.turn) + ": " + CheckDiff(got, want));
    }
}

// A diffStep of 0 or more doubles as the sign that a difference exists. The signed 64-bit type
// holds the -1 for none beside any 32-bit step.
void ReplayDriver::Differ(std::int64_t step, const std::string& what) {
    ReplayMode::Verdict& v = ReplayMode::verdict();
    if (v.diffStep >= 0) return;  // the first difference is the one that counts
    v.diffStep = step;
    v.diffWhat = what;
}

void ReplayDriver::RunEnded() {
    if (ended_) return;
    ReplayRecorder* rec = recorder.Get();
    // Finish comes before the last comparison, so that whatever the recorder adds on finishing is
    // compared too. Without a recorder the outcome is a default one.
    const Replay::Outcome got = rec ? rec->Finish() : Replay::Outcome{};
    CompareChecks();
    const std::uint32_t step = rec ? rec->Step() : lastStep_;
    // Inputs not yet applied mean that the run ended too early. One report is enough, as Differ
    // would drop the rest, and it takes precedence over the outcome compared below.
    for (std::size_t i = next_; i < replay->events.size(); ++i)
        if (replay->events[i].kind != Replay::Kind::Check) {
            Differ(step, "the run ended with the file's " + std::string(KindName(replay->events[i].kind)) + " of step " +
                             std::to_string(replay->events[i].step) + " still to come");
            break;
        }
    if (!(got == replay->claim)) Differ(step, OutcomeDiff(got, replay->claim));
    ReplayMode::Verdict& v = ReplayMode::verdict();
    v.outcome = got;
    Stop();
}

// The verdict is final; verifying, the app ends with it.
void ReplayDriver::Stop() {
    if (ended_) return;
    // Set before anything else, so that a second call, or a step that still comes, finds the run
    // closed.
    ended_ = true;
    ReplayMode::Verdict& v = ReplayMode::verdict();
    if (!v.done) {
        if (!recorder) v.outcome = {};
        else if (!recorder->finished()) v.outcome = recorder->Current();
        v.done = true;
        v.equal = v.diffStep < 0;
    }
    engine::App* app = engine::App::Instance();
    if (verify) {
        if (app) app->Quit(v.equal ? 0 : 1);
        return;
    }
    StartRoutine(LeaveCo());
}

engine::Routine ReplayDriver::LeaveCo() {
    PlayManager* pm = PlayManager::Instance();
    if (pm && pm->commonUI) pm->commonUI->SetToast("The replay is over", 1.5f);
    co_await engine::RealSeconds(2.0);
    Leave();
}

void ReplayDriver::Leave() {
    // The order decides: a watch started from the command line quits, one started from a screen of
    // the game goes back there, and only the rest load the home scene.
    engine::App* app = engine::App::Instance();
    if (ReplayMode::quitAfterWatch() && app) app->Quit(0);
    else if (ReplayWatch* w = watch.Get(); w && w->watching()) w->Leave();
    else if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_home, false);
}

}  // namespace game
