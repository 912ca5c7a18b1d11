/*
 * Plays the bot's shopping trip as coroutines that press the panels' own buttons and pause between
 * presses. One registered visit runs the shop first and the ball skins second, so coins gained in
 * the shop can pay for a skin in the same trip. Advert steps wait a limited time for one to be
 * ready and are passed over if none comes.
 */
#include "game/bot/ShopAutoPlay.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/data/GameData.h"
#include "game/bot/HomeAutoPlay.h"
#include "game/home/skins/PanelBallSkin.h"
#include "game/home/skins/PanelBallSkinList.h"
#include "game/home/shop/PanelShop.h"
#include "game/home/shop/PopupBuy.h"
#include "game/services/ADManager.h"

namespace game {
namespace {

constexpr const char* kConfirm = "PopupBuy/Popup/ButtonOK";

// A missing ad manager counts as no advert ready.
bool AdReady() {
    ADManager* ads = ADManager::Instance();
    return ads && ads->IsReady();
}

// Waits up to `seconds` for an advert to be ready; false if none came.
engine::Routine WaitForAdvert(bool* ready, double seconds) {
    // Polls every quarter second, so a limit of 3 means at most 12 pauses. The answer goes through
    // the pointer, which must stay valid until the awaited routine ends.
    double waited = 0;
    while (!AdReady() && waited < seconds) {
        co_await engine::Seconds(0.25);
        waited += 0.25;
    }
    *ready = AdReady();
}

engine::Routine ShopCo(HomeAutoPlay& bot) {
    if (!HomeAutoPlay::Press("ButtonShop")) co_return;
    co_await engine::Seconds(0.5 + bot.thinkTime);
    for (const char* free : {"ButtonFreeGem", "ButtonFreeCoin"}) {
        bool ready = false;
        co_await WaitForAdvert(&ready, 3.0);
        if (!ready || !HomeAutoPlay::Press(free)) continue;
        co_await engine::Seconds(1.5 + bot.thinkTime);  // the advert, then the burst
    }
    PanelShop* shop = engine::Find<PanelShop>();
    // Offers are tried in index order and the first one the gems cover is taken, so costs must
    // ascend for it to be the cheapest. The index also forms the button's name.
    for (int i = 0; shop && i < static_cast<int>(shop->buyCoinCost.size()); ++i) {
        if (GameData::Gem() < shop->buyCoinCost[static_cast<size_t>(i)]) continue;
        if (!HomeAutoPlay::Press("ButtonBuyCoin" + std::to_string(i))) break;
        co_await engine::Seconds(0.3 + bot.thinkTime);
        HomeAutoPlay::Press(kConfirm);
        co_await engine::Seconds(1.5);
        break;  // the cheapest one it can pay, once a visit
    }
    HomeAutoPlay::Press("PanelShop/ButtonClose");
    co_await engine::Seconds(0.6);
}

bool Click(PanelBallSkinList* entry) {
    engine::Button* b = entry ? entry->button.Get() : nullptr;
    if (!b || !b->isActiveAndEnabled()) return false;
    b->Click();
    return true;
}

engine::Routine SkinsCo(HomeAutoPlay& bot) {
    if (!HomeAutoPlay::Press("ButtonBall")) co_return;
    co_await engine::Seconds(0.5 + bot.thinkTime);
    PanelBallSkin* panel = engine::Find<PanelBallSkin>();
    if (!panel) co_return;
    engine::Ref<PanelBallSkin> ref = panel;
    // Takes a new copy of the list at each call; once the panel is gone it is empty and the loops
    // below do nothing.
    auto entries = [&ref] {
        std::vector<engine::Ref<PanelBallSkinList>> out;
        if (PanelBallSkin* p = ref.Get()) out = p->panelBallLists;
        return out;
    };

    // One advert skin a visit, watched through to the unlock.
    for (auto& e : entries()) {
        if (!e || e->ballSkinData.isUnlock || e->ballSkinData.costType != CostType::Ads) continue;
        for (int views = 0; views < PanelBallSkinList::kAdsToUnlock && e && !e->ballSkinData.isUnlock; ++views) {
            bool ready = false;
            co_await WaitForAdvert(&ready, 3.0);
            if (!ready || !Click(e.Get())) break;
            co_await engine::Seconds(1.5);
        }
        break;
    }

    // The cheapest skin it can pay for.
    PanelBallSkinList* cheapest = nullptr;
    for (auto& e : entries()) {
        const BallSkinData& d = e ? e->ballSkinData : BallSkinData{};
        if (!e || d.isUnlock) continue;
        // The -1 rules out skins that cost neither coins nor gems, even at cost 0.
        const int have = d.costType == CostType::Coin ? GameData::Coin() : d.costType == CostType::Gem ? GameData::Gem() : -1;
        if (have < d.cost || have < 0) continue;
        // Costs compare as bare numbers across currencies: with 300 coins and 60 gems, a 50-gem
        // skin beats a 200-coin one.
        if (!cheapest || d.cost < cheapest->ballSkinData.cost) cheapest = e.Get();
    }
    // The raw pointer is used before the next co_await, while the entry cannot have gone away.
    if (cheapest && Click(cheapest)) {
        co_await engine::Seconds(0.3 + bot.thinkTime);
        HomeAutoPlay::Press(kConfirm);
        co_await engine::Seconds(0.5);
    }

    // The newest skin it owns goes on before the next run.
    auto all = entries();
    // Newest means last in the list; fetched again so that a skin just bought counts.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        PanelBallSkinList* e = it->Get();
        if (!e || !e->ballSkinData.isUnlock) continue;
        if (!e->isSelect) {
            Click(e);
            co_await engine::Seconds(bot.thinkTime);
        }
        break;
    }
    HomeAutoPlay::Press("PanelBallSkin/ButtonClose");
    co_await engine::Seconds(0.6);
}

engine::Routine VisitCo(HomeAutoPlay& bot) {
    co_await ShopCo(bot);
    co_await SkinsCo(bot);
}

}  // namespace

void RegisterShopAutoPlay() { HomeAutoPlay::AddVisit("shop", VisitCo); }

}  // namespace game
