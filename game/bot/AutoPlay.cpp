/*
 * Plays a run by feeding pointer events to the aim area and clicking the HUD's own buttons.
 * OnUpdate steps through Waiting, Thinking and Aiming, with the game's lock telling it when a shot
 * may be prepared, while OnFixedUpdate watches the volley in flight. The planning path copies the
 * field with Snapshot and asks AutoPlanner for a rocket lane or an angle. Once resigned_ is set it
 * changes three things together: the shot goes straight up, the balls are called back, and a
 * continue offer is declined.
 */
#include "game/bot/AutoPlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Trace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvent.h"
#include "game/content/BallSkins.h"
#include "game/bot/AutoPlanner.h"
#include "game/play/BlockBase.h"
#include "game/play/BlockGroup.h"
#include "game/play/CtrBlock.h"
#include "game/play/CtrGame.h"
#include "game/content/PlayLayout.h"
#include "game/play/Player.h"
#include "game/play/ui/ButtonRocket.h"
#include "game/play/ui/CtrUI.h"
#include "game/play/ui/RocketArea.h"
#include "game/play/ui/DragRotation.h"
#include "game/play/ui/GuideLine.h"
#include "game/play/ui/PopupContinue.h"
#include "game/services/ADManager.h"

namespace game {

bool AutoPlay::Enabled() {
    engine::App* app = engine::App::Instance();
    return app && app->config().Has("autoplay");
}

// A turnCap of 0 leaves the cap open, and HomeAutoPlay::GiveUpCo may then set one once the run has
// started.
void AutoPlay::AttachTo(engine::GameObject* hud, DragRotation* aim) {
    if (!Enabled() || !hud) return;
    auto* bot = hud->Add<AutoPlay>();
    bot->aimArea = aim;
    bot->simple = SimpleWanted();
    bot->turnCap = TurnCap();
}

bool AutoPlay::SimpleWanted() {
    engine::App* app = engine::App::Instance();
    return app && app->config().Get("autoplay") == "simple";
}

int AutoPlay::TurnCap() {
    engine::App* app = engine::App::Instance();
    if (!app) return 0;
    const std::string v = app->config().Get("autoplay-turns");
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    // The whole text must be a number: "12" gives 12, while "12x", an empty text, zero and
    // negatives give 0, meaning no cap. The upper bound also keeps the cast to int in range.
    return end && *end == 0 && n > 0 && n < 1000000 ? static_cast<int>(n) : 0;
}

// A missing player or block controller leaves the defaults or an empty item list, so callers
// always get a usable field.
VolleyModel::Field AutoPlay::Snapshot() {
    VolleyModel::Field field;
    if (Player* player = Player::instance()) {
        field.balls = player->ballMaxCount;
        if (player->guideLine) field.launchX = player->guideLine->transform()->position().x;
    }
    CtrBlock* blocks = CtrBlock::instance();
    if (!blocks) return field;
    for (auto& rowRef : blocks->blockGroups) {
        BlockGroup* row = rowRef.Get();
        if (!row) continue;
        // New items settle into their row over a moment: the row's own height is where they will be.
        const float y = PlayLayout::RowY(row->id);
        for (auto& itemRef : row->blockBases) {
            BlockBase* b = itemRef.Get();
            // A broken item can still be in its row's list; passing it on would have the planner
            // aim at something already gone.
            if (!b || b->isDestory) continue;
            field.items.push_back({{b->transform()->position().x, y}, row->id, b->blockHealth, b->isBall});
        }
    }
    return field;
}

// Without a main camera the world point is returned unconverted.
engine::Vec2 AutoPlay::ToScreen(engine::Vec2 world) const {
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->WorldToScreen(world) : world;
}

engine::Vec2 AutoPlay::ChooseTarget(engine::Vec2 from) const {
    if (resigned_) return from + engine::Vec2{0, 5};
    if (simple) return SimpleTarget(from);
    const AutoPlanner::Shot shot = AutoPlanner::ChooseShot(Snapshot());
    return from + VolleyModel::Direction(shot.angle) * 5.f;
}

// False means the rocket was not sent and OnUpdate goes on to aim. The choice is made before the
// first click, because that click already changes the rocket's state.
bool AutoPlay::SendRocket() {
    CtrUI* ui = CtrUI::instance();
    ButtonRocket* rocket = ui ? ui->_ButtonRocket.Get() : nullptr;
    if (!rocket || !rocket->isRocketReady || !rocket->buttonRocket || !rocket->rocketArea) return false;
    float areaX[RocketArea::kAreaCount];
    for (int i = 0; i < RocketArea::kAreaCount; ++i) areaX[i] = rocket->AreaWorldX(i);
    const int area = AutoPlanner::ChooseRocketArea(Snapshot(), areaX, RocketArea::kAreaCount);
    if (area < 0) return false;
    engine::Button* press = rocket->buttonRocket->GetInChildren<engine::Button>();
    if (!press) return false;
    press->Click();
    // The press opened the lanes; tap the chosen one.
    std::vector<engine::Button*> lanes;
    rocket->rocketArea->GetAllInChildren<engine::Button>(lanes);
    // Lanes are matched by object name, so area 2 is the button called "Area2". The names must
    // stay in step with the indices given to AreaWorldX.
    for (engine::Button* lane : lanes)
        if (lane->gameObject()->name() == "Area" + std::to_string(area)) {
            lane->Click();
            return true;
        }
    // No lane matched, so the opened lanes are closed again before the aiming press that follows.
    if (rocket->rocketArea->activeSelf()) rocket->Cancel();
    return false;
}

void AutoPlay::CallBackWhenDone() {
    Player* player = Player::instance();
    CtrUI* ui = CtrUI::instance();
    // Leaves the volley alone if the balls are already returning, if no ball is active, or while
    // ballCount() is above zero.
    if (!player || !ui || player->isReturnBall || player->activeBall.empty() || player->ballCount() > 0) return;
    CtrBlock* blocks = CtrBlock::instance();
    if (!blocks) return;
    // One unbroken brick is enough to keep the volley going. Pickups do not count, so the balls
    // may be called back with some still uncollected.
    for (auto& rowRef : blocks->blockGroups)
        if (BlockGroup* row = rowRef.Get())
            for (auto& itemRef : row->blockBases)
                if (BlockBase* b = itemRef.Get(); b && !b->isBall && !b->isDestory) return;
    CallBack();
}

void AutoPlay::CallBack() {
    CtrUI* ui = CtrUI::instance();
    engine::GameObject* holder = ui ? ui->btnReturnBall.Get() : nullptr;
    if (engine::Button* button = holder ? holder->GetInChildren<engine::Button>() : nullptr) button->Click();
}

// One-way for this component: resigned_ is never cleared, and the early return keeps the trace to
// a single event.
void AutoPlay::Resign() {
    if (resigned_) return;
    resigned_ = true;
    CtrGame* game = CtrGame::instance();
    engine::Trace::Event("resign", {{"turn", game ? game->turnCount : 0}});
}

// Draws from moods_ in a fixed order, so adding or removing a draw changes every later choice for
// the same seed.
engine::Vec2 AutoPlay::SimpleTarget(engine::Vec2 from) const {
    // Mostly the lowest brick (the one that ends the run), sometimes a pickup for more
    // balls, sometimes anywhere: a fair but beatable player.
    const int mood = moods_.Range(0, 100);
    CtrBlock* field = CtrBlock::instance();
    if (field && mood < 70) {
        const bool wantPickup = mood >= 50;
        // Rows are tried in list order and the first one holding the wanted kind wins. If none
        // does, the random angle below is used.
        for (auto& rowRef : field->blockGroups) {
            BlockGroup* row = rowRef.Get();
            if (!row || row->blockBases.empty()) continue;
            std::vector<BlockBase*> pick;
            for (auto& item : row->blockBases)
                if (BlockBase* b = item.Get(); b && b->isBall == wantPickup) pick.push_back(b);
            if (pick.empty()) continue;
            BlockBase* b = pick[static_cast<size_t>(moods_.Range(0, static_cast<int>(pick.size())))];
            const engine::Vec2 at = b->transform()->position().xy();
            return {at.x + moods_.Range(-0.3f, 0.3f), at.y};
        }
    }
    const float angle = moods_.Range(-80.f, 80.f) * engine::kDeg2Rad;
    // A point 4 units away, with the angle measured from straight up and positive to the left: 30
    // degrees gives about 2 units left and 3.46 up.
    return {from.x - std::sin(angle) * 4.f, from.y + std::cos(angle) * 4.f};
}

// Runs every frame and acts once per stage: None decides, Asked waits for the advert, Declined
// waits for the popup to close.
void AutoPlay::AnswerContinueOffer() {
    CtrUI* ui = CtrUI::instance();
    PopupContinue* offer = ui ? ui->_PopupContinue.Get() : nullptr;
    if (!offer || !offer->IsOpen()) {
        // A closed popup resets the stage, so that a later offer in the same run is decided
        // afresh.
        offer_ = Offer::None;
        offerWait_ = 0;
        return;
    }
    // Even accepting waits until the decline button is shown, so there is a way out if the advert
    // fails.
    if (!offer->IsDeclineShown()) return;
    switch (offer_) {
        case Offer::None:
            if (!resigned_ && PopupContinue::AutoplayAcceptsContinue() && offer->CanContinue()) {
                // Like a player, it waits a moment for the advert to be ready.
                offerWait_ += engine::Time::realDelta();
                ADManager* ads = ADManager::Instance();
                if (ads && ads->IsReady()) {
                    offer->Click_Continue();
                    offer_ = Offer::Asked;
                    // The wait restarts here, giving the advert its own 60 seconds whatever was
                    // spent waiting for it to be ready.
                    offerWait_ = 0;
                } else if (offerWait_ > 5.f) {
                    offer->Click_NoThanks();
                    offer_ = Offer::Declined;
                }
            } else {
                offer->Click_NoThanks();
                offer_ = Offer::Declined;
            }
            break;
        case Offer::Asked:
            // The advert did not pay out (or never came): leave for the result.
            offerWait_ += engine::Time::realDelta();
            // The popup is still open at this point, so isClick being false means the request is
            // over without a continue. The time limit covers an advert that never answers.
            if (!offer->isClick || offerWait_ > 60.f) {
                offer->Click_NoThanks();
                offer_ = Offer::Declined;
            }
            break;
        case Offer::Declined: break;
    }
}

void AutoPlay::OnStart() {
    // Its own moods: what the bot draws must not change the rows the run draws, or a
    // replay played without the bot would meet other rows.
    moods_.Seed(engine::Random::CurrentSeed() ^ 0xB07B07ull);
    // The seeding comes before this return, so the bot plays the same with or without tracing.
    if (!engine::Trace::Enabled()) return;
    // Indexed by the costType value, so the order must follow that enum. A value outside 0 to 3 is
    // written as "Default".
    static const char* kCostNames[] = {"Default", "Coin", "Gem", "Ads"};
    nlohmann::json skins = nlohmann::json::array();
    for (const BallSkin& skin : BallSkins::All()) {
        const int type = static_cast<int>(skin.costType);
        skins.push_back({{"name", skin.ballName},
                         {"costType", type >= 0 && type < 4 ? kCostNames[type] : "Default"},
                         {"cost", skin.cost}});
    }
    engine::Trace::Event("skins", {{"skins", skins}});
}

// The call-back is decided on the physics clock: at 3x a frame holds three steps, and a
// decision once a frame would let the balls fly a different number of steps.
void AutoPlay::OnFixedUpdate() {
    CtrGame* game = CtrGame::instance();
    // Waiting together with a locked game is the state after a release. While thinking or aiming,
    // the balls are left alone.
    if (phase_ != Phase::Waiting || !game || !game->IsLock()) return;
    // A resigned bot calls back on every step until the lock lifts, whichever bot it is. Otherwise
    // the simple bot lets its volleys run out.
    if (resigned_) CallBack();
    else if (!simple) CallBackWhenDone();
}

void AutoPlay::OnUpdate() {
    // Comes before the checks below, so an offer is answered even when there is no aim area or
    // guide line.
    AnswerContinueOffer();
    CtrGame* game = CtrGame::instance();
    DragRotation* aim = aimArea.Get();
    Player* player = Player::instance();
    if (!game || !aim || !player || !player->guideLine) return;
    const float dt = engine::Time::delta();
    const engine::Vec2 pivot = player->guideLine->transform()->position().xy();
    switch (phase_) {
        case Phase::Waiting:
            if (!game->IsLock()) {
                phase_ = Phase::Thinking;
                clock_ = 0;
            }
            break;
        case Phase::Thinking:
            // The field can lock again before the bot has acted; it then goes back to waiting and
            // the thinking time starts over.
            if (game->IsLock()) {
                phase_ = Phase::Waiting;
                break;
            }
            clock_ += dt;
            if (clock_ < thinkTime) break;
            // Tested before the rocket and the shot, so a cap of 10 already changes what happens
            // on turn 10.
            if (turnCap > 0 && game->turnCount >= turnCap) Resign();
            if (!simple && !resigned_ && SendRocket()) {
                // Look again once the rocket has cleared its lane.
                clock_ = thinkTime - rocketWait;
                break;
            }
            // The press lands 3 units above the launch point, and the drag then carries it to the
            // target.
            start_ = pivot + engine::Vec2{0, 3};
            target_ = ChooseTarget(pivot);
            {
                const engine::Vec2 s = ToScreen(start_);
                aim->OnPointerDown(engine::PointerEvent{s, s, {}, aim->gameObject(), aim->gameObject()});
            }
            phase_ = Phase::Aiming;
            clock_ = 0;
            break;
        case Phase::Aiming: {
            if (game->IsLock()) {
                phase_ = Phase::Waiting;
                break;
            }
            clock_ += dt;
            // An aimTime of zero or less gives k = 1 at once, so the drag and the release happen
            // in the same frame.
            const float k = aimTime > 0 ? std::min(1.f, clock_ / aimTime) : 1.f;
            // The path is kept in world units and converted each frame, so it still fits if the
            // camera changes during the drag.
            const engine::Vec2 at = ToScreen(engine::Vec2::Lerp(start_, target_, engine::Evaluate(engine::Ease::InOutSine, k)));
            const engine::Vec2 from = ToScreen(start_);
            aim->OnDrag(engine::PointerEvent{at, from, {}, aim->gameObject(), nullptr});
            // The last drag has just reached the target itself, since the ease ends at 1, so the
            // release fires along the chosen line. If the field stays unlocked, the next update
            // starts thinking again.
            if (k >= 1) {
                aim->OnPointerUp(engine::PointerEvent{at, from, {}, aim->gameObject(), nullptr});
                phase_ = Phase::Waiting;
            }
            break;
        }
    }
}

}  // namespace game
