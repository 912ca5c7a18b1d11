/*
 * Keeps an automated session moving between scenes by pressing buttons found by name. OnUpdate
 * notices a new active scene, stops the routines of the last one and starts those for home, result
 * or play. Many routines therefore end by being stopped, and their retry loops need no exit of
 * their own. The object outlives scene changes, so the random stream, the count of home stays and
 * the watch flags carry over from one scene to the next.
 */
#include "game/bot/HomeAutoPlay.h"

#include <chrono>

#include "engine/app/App.h"
#include "engine/core/Trace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/result/CtrResult.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/home/hub/CtrHome.h"
#include "game/home/hub/PanelStart.h"
#include "game/home/ranking/PanelRanking.h"
#include "game/home/ranking/RankingList.h"
#include "engine/ui/UiRect.h"
#include "game/bot/AutoPlay.h"
#include "game/play/CtrGame.h"

namespace game {

bool HomeAutoPlay::Enabled() {
    engine::App* app = engine::App::Instance();
    return app && app->config().Has("autoplay");
}

bool HomeAutoPlay::WatchWanted() {
    engine::App* app = engine::App::Instance();
    return app && app->config().Has("autoplay-watch");
}

// Called again on a later home stay, it finds the bot that was kept and leaves its state alone.
void HomeAutoPlay::StartOnce() {
    if (!Enabled() || engine::Find<HomeAutoPlay>()) return;
    auto* bot = engine::GameObject::Create("HomeAutoPlay");
    bot->Add<HomeAutoPlay>();
    engine::KeepAcrossScenes(bot);
}

// A local static exists from its first use, so visits can be registered before any bot is created.
std::vector<HomeAutoPlay::NamedVisit>& HomeAutoPlay::Visits() {
    static std::vector<NamedVisit> visits;
    return visits;
}

void HomeAutoPlay::AddVisit(std::string name, Visit visit) {
    for (const NamedVisit& v : Visits())
        if (v.name == name) return;  // registration may run once per test app
    Visits().push_back({std::move(name), std::move(visit)});
}

// True means the click was delivered, not that it had an effect. The button must be active and
// enabled and its canvas groups must allow input; a missing object gives false, so callers can
// simply try again.
bool HomeAutoPlay::Press(const std::string& nameOrPath) {
    engine::GameObject* go = engine::World::Instance().FindObject(nameOrPath);
    engine::Button* b = go ? go->Get<engine::Button>() : nullptr;
    if (!b || !b->isActiveAndEnabled() || !engine::CanvasGroup::InteractableAt(go)) return false;
    b->Click();
    return true;
}

// A watch is offered only where its replay would play.
bool HomeAutoPlay::PressWatch(const std::string& name) {
    engine::GameObject* go = engine::World::Instance().FindObject(name);
    engine::Button* b = go ? go->Get<engine::Button>() : nullptr;
    // Callers take true as a replay on its way and stop there, so a button that is not
    // interactable must count as a failure.
    return b && b->interactable && Press(name);
}

bool HomeAutoPlay::Chance(int percent) {
    // The draw is 0 to 99, so 0 percent never passes and 100 always does. Each call uses up one
    // draw, whatever the percentage.
    return static_cast<int>(std::uniform_int_distribution<int>(0, 99)(rng_)) < percent;
}

void HomeAutoPlay::OnCreate() {
    engine::App* app = engine::App::Instance();
    // The same run seed gives the same sequence of choices. The multiplication spreads
    // neighbouring seeds apart: seed 1 becomes 2654435778. Without an app the seed counts as 1.
    rng_.seed(static_cast<std::uint32_t>((app ? app->config().seed : 1) * 2654435761u + 17));
}

void HomeAutoPlay::OnUpdate() {
    const std::string& now = engine::Scenes::Active().name;
    if (now == scene_) return;
    scene_ = now;
    // This must come before the new routine starts: it is what ends the endless press loops of the
    // scene just left.
    StopAllRoutines();
    if (now == Data::scene_home) StartRoutine(HomeCo());
    else if (now == Data::scene_result) StartRoutine(ResultCo());
    else if (now == Data::scene_play) {
        // An explicit --autoplay-turns already caps the in-play bot and wins.
        if (AutoPlay::TurnCap() == 0)
            StartRoutine(GiveUpCo(std::uniform_int_distribution<int>(giveUpLeast, giveUpMost)(rng_)));
        StartRoutine(PlayCo());
    }
}

void HomeAutoPlay::Traced(const std::string& action) { engine::Trace::Event("autoplay", {{"action", action}}); }

engine::Routine HomeAutoPlay::HomeCo() {
    // The home screen comes in a frame after its start; give it a look.
    co_await engine::Seconds(0.3 + thinkTime);
    if (WatchWanted()) {
        // The flag was set on an earlier stay, just before the replay's scene replaced the home.
        // This stay closes the page and plays on, which is why watches fall on every other stay.
        if (watchedFromHome_) {
            watchedFromHome_ = false;
            co_await engine::Seconds(thinkTime);
            Press(watchPanel_ + "/ButtonClose");  // the page the watch came back to
            co_await engine::Seconds(0.6);
        } else {
            co_await WatchFromHomeCo();
            // A replay is about to replace the scene, so pressing play now would compete with it.
            if (watchStarted_) co_return;
        }
    }
    const auto& visits = Visits();
    if (!visits.empty() && Chance(50)) {
        // Takes visits in turn by stay number: with two registered, stay 0 picks the first, stay 1
        // the second and stay 2 the first again. Stays without a visit count too, so a turn can be
        // passed over.
        const NamedVisit& v = visits[static_cast<size_t>(homeStays_) % visits.size()];
        engine::Trace::Event("autoplay", {{"action", "visit"}, {"visit", v.name}});
        co_await v.visit(*this);
        co_await engine::Seconds(thinkTime);
    }
    ++homeStays_;
    Traced("play");
    Press("Home/ButtonPlay");
    co_await engine::Seconds(0.4);
    // The start panel appears when there is a saved run to offer; without it, the press on play
    // needs no further answer.
    PanelStart* panel = engine::Find<PanelStart>();
    if (panel) co_await StartOfferCo();
}

// The result is left in watchStarted_, which HomeCo reads after the await. The profile page is
// tried first and the ranking is the fallback.
engine::Routine HomeAutoPlay::WatchFromHomeCo() {
    watchStarted_ = false;
    if (!Press("ButtonMyPage")) co_return;
    co_await engine::Seconds(0.5 + thinkTime);
    if (PressWatch("ButtonWatchBest")) {
        Traced("profile-watch");
        watchPanel_ = "PanelMyPage";
        watchedFromHome_ = watchStarted_ = true;
        co_return;
    }
    Press("PanelMyPage/ButtonClose");  // nothing to watch yet
    co_await engine::Seconds(0.6);
    co_await WatchFromRankingCo();
}

// Waits in real time while still giving the engine its frames. The condition is tested first, so
// one that already holds costs no frame, and one that is always false makes a plain wait.
engine::Routine HomeAutoPlay::WallClockWaitCo(std::function<bool()> done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) co_await engine::NextFrame();
}

engine::Routine HomeAutoPlay::WatchFromRankingCo() {
    CtrHome* home = engine::Find<CtrHome>();
    // Held as a Ref because the waits below can outlast the panel; a destroyed one then reads as
    // null.
    engine::Ref<PanelRanking> panel = home ? home->panelRanking.Get() : nullptr;
    if (!panel || panel->servicesAddress.empty() || !Press("ButtonRanking")) co_return;
    // The server answers on the machine's clock, which a headless run outpaces many times.
    co_await WallClockWaitCo([panel] { return !panel || panel->shownRows() > 0; }, 10);
    co_await engine::Seconds(0.5 + thinkTime);
    // Picks the first visible row whose run is above zero; if there is none, the page is just
    // closed.
    engine::UiRect* row = nullptr;
    for (const auto& ref : panel ? panel->rankingLists : std::vector<engine::Ref<RankingList>>{})
        if (RankingList* r = ref.Get(); r && r->run > 0 && r->gameObject()->activeInHierarchy()) {
            row = engine::UiRect::Of(r->gameObject());
            break;
        }
    if (row) {
        // A tap through the real pointer path, as a finger would.
        const engine::Vec2 c = row->ScreenCenter();
        Traced("ranking-watch");
        engine::Input::InjectPress(c.x, c.y);
        // A frame between press and release lets the input system see them as two separate events.
        co_await engine::NextFrame();
        engine::Input::InjectRelease(c.x, c.y);
        watchPanel_ = "PanelRanking";
        // Set before the wait, because a successful watch stops this routine inside it. The lines
        // after the wait run only if no replay opened, and they clear the flags so that the next
        // stay does not try to close a page.
        watchedFromHome_ = watchStarted_ = true;
        // The replay is fetched first; the scene switch ends this routine.
        co_await WallClockWaitCo([] { return false; }, 15);
        watchedFromHome_ = watchStarted_ = false;
    }
    Press("PanelRanking/ButtonClose");
    co_await engine::Seconds(0.6);
}

engine::Routine HomeAutoPlay::StartOfferCo() {
    co_await engine::Seconds(thinkTime);
    // A saved run beyond longestResume is refused without a draw, so the random sequence depends
    // on the saved turn as well.
    const bool take = GameData::Save_Turn() <= longestResume && Chance(takeOfferPercent);
    Traced(take ? "resume" : "newgame");
    if (take && Press("PanelStart/Card/ButtonReplay")) {
        // A finished advert starts the run; any other answer leaves the panel open.
        co_await engine::Seconds(3.0);
    }
    // Also reached when the resume button could not be pressed or its advert did not start the
    // run. It presses once a second until the scene changes.
    while (true) {
        Press("PanelStart/Card/ButtonNewGame");
        co_await engine::Seconds(1.0);
    }
}

engine::Routine HomeAutoPlay::ResultCo() {
    CtrResult* result = nullptr;
    while (!(result = engine::Find<CtrResult>())) co_await engine::NextFrame();
    // The screen can be destroyed during the waits below, so it is checked through a Ref from here
    // on.
    engine::Ref<CtrResult> ref = result;
    // The show ends when its buttons have grown in.
    while (ref && (ref->isShow || !ref->buttonPlay || ref->buttonPlay->transform()->localScale().x < 1))
        co_await engine::NextFrame();
    co_await engine::Seconds(thinkTime);
    // A result that is being revisited is not watched again, so the bot moves on instead of
    // circling between result and replay.
    if (WatchWanted() && ref && !ref->revisit() && PressWatch("ButtonWatchLast")) {
        Traced("result-watch");
        co_return;
    }
    // One roll is cut into three bands. With percentages of 30 and 20, for example, 0 to 29 goes
    // home, 30 to 49 uses the back key and 50 to 99 plays again.
    const int roll = std::uniform_int_distribution<int>(0, 99)(rng_);
    const char* action = roll < homeButtonPercent                    ? "result-home"
                         : roll < homeButtonPercent + backKeyPercent ? "result-back"
                                                                     : "again";
    Traced(action);
    // The action is chosen once and repeated each second, so a press that comes too early does no
    // harm.
    while (true) {
        if (std::string(action) == "result-back") engine::Input::InjectBack();
        else Press(std::string(action) == "again" ? "ButtonPlay" : "ButtonHome");
        co_await engine::Seconds(1.0);
    }
}

engine::Routine HomeAutoPlay::GiveUpCo(int turns) {
    // Counted from the run's first turn, which a resumed run only knows once it has started.
    CtrGame* game = nullptr;
    while (!(game = CtrGame::instance()) || !game->isStart) co_await engine::NextFrame();
    AutoPlay* bot = engine::Find<AutoPlay>();
    // Without a play bot in the scene there is nobody to give the run up.
    if (!bot) co_return;
    // The first turn counts as one of the turns: a run starting at turn 5 with 8 turns gets a cap
    // of 12, and turns 5 to 12 make eight.
    bot->turnCap = game->turnCount + turns - 1;
    engine::Trace::Event("autoplay", {{"action", "giveup"}, {"turn", bot->turnCap}});
}

engine::Routine HomeAutoPlay::PlayCo() {
    // The other runs are left to end by themselves or by the turn cap.
    if (!Chance(pauseHomePercent)) co_return;
    // Somewhere in the first volleys; the popup then stops the game's clock.
    co_await engine::Seconds(std::uniform_real_distribution<double>(6, 20)(rng_));
    Traced("pause-home");
    while (!Press("ButtonPause")) co_await engine::RealSeconds(0.5);
    // Real seconds are used from here on, since a wait on the game's clock would not finish while
    // the popup is open.
    co_await engine::RealSeconds(thinkTime);
    // Repeats until leaving the play scene stops the routine.
    while (true) {
        Press("PopupPause/PopupBg/ButtonHome");
        co_await engine::RealSeconds(1.0);
    }
}

}  // namespace game
