#include "game/bot/ProfileAutoPlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRect.h"
#include "game/data/GameData.h"
#include "game/bot/HomeAutoPlay.h"
#include "game/home/profile/PanelMyPage.h"
#include "game/home/profile/PanelMyPageScroll.h"
#include "game/home/profile/PanelMyPageScrollContent.h"
#include "game/home/ranking/PanelRanking.h"

namespace game {

namespace {

constexpr const char* kConfirm = "PopupBuy/Popup/ButtonOK";

// A finger drawn sideways across `rect` through the real pointer path, `dx` pixels.
engine::Routine SwipeCo(engine::Ref<engine::UiRect> rect, float dx, float dy = 0) {
    if (!rect) co_return;
    const engine::Vec2 c = rect->ScreenCenter();
    engine::Input::InjectPress(c.x, c.y);
    co_await engine::NextFrame();
    for (int i = 1; i <= 4; ++i) {
        engine::Input::InjectMove(c.x + dx * static_cast<float>(i) / 4, c.y + dy * static_cast<float>(i) / 4);
        co_await engine::NextFrame();
    }
    engine::Input::InjectRelease(c.x + dx, c.y + dy);
    co_await engine::Seconds(0.35);  // the page move is over
}

// The cheapest icon not owned yet that the stored coins or gems pay for; -1 if none.
int CheapestAffordable(const PanelMyPageScroll& s) {
    int best = -1, bestCost = 0;
    for (const auto& ref : s.contents) {
        const PanelMyPageScrollContent* c = ref.Get();
        if (!c || GameData::IconUnlock(c->id)) continue;
        const int have = c->costType == CostType::Coin ? GameData::Coin()
                         : c->costType == CostType::Gem ? GameData::Gem()
                                                         : -1;
        if (have < c->cost) continue;
        if (best < 0 || c->cost < bestCost) {
            best = c->id;
            bestCost = c->cost;
        }
    }
    return best;
}

engine::Routine ProfileCo(HomeAutoPlay& bot) {
    if (!HomeAutoPlay::Press("ButtonMyPage")) co_return;
    co_await engine::Seconds(0.5 + bot.thinkTime);
    PanelMyPage* page = engine::Find<PanelMyPage>();
    if (!page || !page->panelMyPageScroll) co_return;
    engine::Ref<PanelMyPageScroll> scroll = page->panelMyPageScroll;
    engine::Ref<engine::UiRect> area = engine::UiRect::Of(scroll->gameObject());

    HomeAutoPlay::Press("ButtonChangeIcon");
    co_await engine::Seconds(0.4 + bot.thinkTime);
    // A look along the strip and back, a finger's swipe at a time.
    for (int i = 0; i < 3; ++i) co_await SwipeCo(area, -160);
    for (int i = 0; i < 3 && scroll; ++i) co_await SwipeCo(area, 160);

    const int target = scroll ? CheapestAffordable(*scroll) : -1;
    if (target > 0) {
        for (int guard = 0; scroll && scroll->selectNum != target && guard < 32; ++guard)
            co_await SwipeCo(area, scroll->selectNum < target ? -160.f : 160.f);
        co_await engine::Seconds(bot.thinkTime);
        if (HomeAutoPlay::Press("ButtonBuyCoin") || HomeAutoPlay::Press("ButtonBuyGem")) {
            co_await engine::Seconds(0.3 + bot.thinkTime);
            HomeAutoPlay::Press(kConfirm);
            co_await engine::Seconds(0.5);
            HomeAutoPlay::Press("ButtonSelect");  // traces the icon chosen
            co_await engine::Seconds(bot.thinkTime);
        }
    }
    // The first close leaves change mode, the second the page.
    HomeAutoPlay::Press("PanelMyPage/ButtonClose");
    co_await engine::Seconds(0.5);
    HomeAutoPlay::Press("PanelMyPage/ButtonClose");
    co_await engine::Seconds(0.6);
}

engine::Routine RankingCo(HomeAutoPlay& bot) {
    if (!HomeAutoPlay::Press("ButtonRanking")) co_return;
    co_await engine::Seconds(0.5);
    PanelRanking* panel = engine::Find<PanelRanking>();
    if (!panel) co_return;
    engine::Ref<PanelRanking> ref = panel;
    // The panel traces the rows it filled; wait for the indicator to go.
    double waited = 0;
    while (ref && ref->canvasGroupLoading && ref->canvasGroupLoading->gameObject()->activeSelf() && waited < 10) {
        co_await engine::Seconds(0.25);
        waited += 0.25;
    }
    co_await engine::Seconds(bot.thinkTime);
    if (ref && ref->scroll) {
        engine::Ref<engine::UiRect> view = engine::UiRect::Of(ref->scroll->gameObject());
        co_await SwipeCo(view, 0, -300);  // a look further down the list
        co_await engine::Seconds(bot.thinkTime);
    }
    HomeAutoPlay::Press("PanelRanking/ButtonClose");
    co_await engine::Seconds(0.6);
}

}  // namespace

void RegisterProfileAutoPlay() {
    HomeAutoPlay::AddVisit("profile", ProfileCo);
    HomeAutoPlay::AddVisit("ranking", RankingCo);
}

}  // namespace game
