/*
 * Plays the game through its normal input handlers, one shot after another. Each update first
 * deals with an open continue offer, then steps a cycle: wait until the game is unlocked, think
 * for a while, press, drag to the chosen point over several frames, release, and wait again.
 * clock_ times both the thinking and the drag, so it is reset on entering either phase. The offer
 * has its own state and timer, which run on real time and are reset whenever no offer is open.
 */
#include "game/play/AutoPlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/ui/PointerEvent.h"
#include "game/play/BlockBase.h"
#include "game/play/BlockGroup.h"
#include "game/play/CtrBlock.h"
#include "game/play/CtrGame.h"
#include "game/play/Player.h"
#include "game/play/ui/CtrUI.h"
#include "game/play/ui/DragRotation.h"
#include "game/play/ui/GuideLine.h"
#include "game/play/ui/PopupContinue.h"
#include "game/services/ADManager.h"

namespace game {

bool AutoPlay::Enabled() {
    engine::App* app = engine::App::Current();
    return app && app->config().Has("autoplay");
}

engine::Vec2 AutoPlay::ToScreen(engine::Vec2 world) const {
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->WorldToScreen(world) : world;
}

// Moods 0 to 49 look for a brick, 50 to 69 for a pickup, and the rest shoot at a random angle. A
// mood that finds no match in any row also falls through to the angle.
engine::Vec2 AutoPlay::ChooseTarget(engine::Vec2 from) const {
    // Mostly the lowest brick (the one that ends the run), sometimes a pickup for more
    // balls, sometimes anywhere: a fair but beatable player.
    const int mood = engine::Random::Range(0, 100);
    CtrBlock* field = CtrBlock::instance();
    if (field && mood < 70) {
        const bool wantPickup = mood >= 50;
        // The first row in list order with a matching item is used, so the choice depends on how
        // blockGroups is ordered.
        for (auto& rowRef : field->blockGroups) {
            BlockGroup* row = rowRef.Get();
            if (!row || row->blockBases.empty()) continue;
            std::vector<BlockBase*> pick;
            for (auto& item : row->blockBases)
                if (BlockBase* b = item.Get(); b && b->isBall == wantPickup) pick.push_back(b);
            if (pick.empty()) continue;
            BlockBase* b = pick[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pick.size())))];
            const engine::Vec2 at = b->transform()->position().xy();
            return {at.x + engine::Random::Range(-0.3f, 0.3f), at.y};
        }
    }
    // The angle is measured from straight up, and the target lies 4 units from the launch point.
    // At 30 degrees that is 2 units left and about 3.46 up; even at 80 it stays about 0.69 above.
    const float angle = engine::Random::Range(-80.f, 80.f) * engine::kDeg2Rad;
    return {from.x - std::sin(angle) * 4.f, from.y + std::cos(angle) * 4.f};
}

void AutoPlay::AnswerContinueOffer() {
    CtrUI* ui = CtrUI::instance();
    PopupContinue* offer = ui ? ui->_PopupContinue.Get() : nullptr;
    if (!offer || !offer->IsOpen()) {
        offer_ = Offer::None;
        offerWait_ = 0;
        return;
    }
    if (!offer->IsDeclineShown()) return;
    switch (offer_) {
        case Offer::None:
            if (PopupContinue::AutoplayAcceptsContinue() && offer->CanContinue()) {
                // Like a player, it waits a moment for the advert to be ready.
                offerWait_ += engine::Time::realDelta();
                ADManager* ads = ADManager::Instance();
                if (ads && ads->IsReady()) {
                    offer->Click_Continue();
                    offer_ = Offer::Asked;
                    // Restarted so that the 60 seconds of the Asked state count from the click and
                    // not from the wait for the advert.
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
            if (!offer->isClick || offerWait_ > 60.f) {
                offer->Click_NoThanks();
                offer_ = Offer::Declined;
            }
            break;
        // Stays here until the offer closes, so it is declined only once.
        case Offer::Declined: break;
    }
}

void AutoPlay::OnUpdate() {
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
            // A lock during the pause cancels it, and the next unlock starts the full thinkTime
            // again.
            if (game->IsLock()) {
                phase_ = Phase::Waiting;
                break;
            }
            clock_ += dt;
            if (clock_ < thinkTime) break;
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
            // An aimTime of zero gives 1 at once, avoiding the division. With 0.3, a clock of 0.15
            // gives 0.5, which the symmetric ease keeps at 0.5, so the pointer is halfway to the
            // target.
            const float k = aimTime > 0 ? std::min(1.f, clock_ / aimTime) : 1.f;
            const engine::Vec2 at = ToScreen(engine::Vec2::Lerp(start_, target_, engine::Evaluate(engine::Ease::InOutSine, k)));
            const engine::Vec2 from = ToScreen(start_);
            aim->OnDrag(engine::PointerEvent{at, from, {}, aim->gameObject(), nullptr});
            if (k >= 1) {
                aim->OnPointerUp(engine::PointerEvent{at, from, {}, aim->gameObject(), nullptr});
                phase_ = Phase::Waiting;
            }
            break;
        }
    }
}

}  // namespace game
