/*
 * Sells coins for gems and gives small rewards for watched adverts. A free reward is granted in
 * the advert's callback, a coin offer in the handler bound to the buy popup's confirm button.
 * Either can answer long after the tap, so both hold a Ref to the panel and check it first. The
 * look of the free buttons is worked out from advert readiness on opening, after an advert answers
 * and when readiness changes.
 */
#include "game/home/shop/PanelShop.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/data/Wallet.h"
#include "game/data/Utility.h"
#include "game/home/hub/CtrHome.h"
#include "game/home/shop/PopupBuy.h"
#include "game/home/shop/PriceTag.h"
#include "game/scenes/GetItem.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"
#include "game/services/ADManager.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {
namespace {

CommonUI* Layer() {
    PlayManager* pm = PlayManager::Instance();
    return pm ? pm->commonUI.Get() : nullptr;
}

// A missing transform gives the origin, so the callers that place a reward effect need no check of
// their own.
engine::Vec2 WorldOf(const engine::Transform* t) {
    if (!t) return {};
    return {t->position().x, t->position().y};
}
engine::Vec2 WorldOf(const engine::Ref<engine::CanvasGroup>& g) { return WorldOf(g ? g->transform() : nullptr); }

}  // namespace

void PanelShop::Open() {
    SetFreeButton();
    // Stops at the shorter of the texts and the offers. The costs have the same fixed size as the
    // values, so i fits them too: entry 1 shows 50 coins for 15 gems.
    for (size_t i = 0; i < textCoinValue.size() && i < buyCoinValue.size(); ++i) {
        if (engine::Text* t = textCoinValue[i].Get()) t->SetText(Utility::ChangeThousandsSeparator(buyCoinValue[i]));
        if (i < coinCostTags.size())
            if (PriceTag* tag = coinCostTags[i].Get()) tag->Show({Currency::Gem, buyCoinCost[i]});
    }
    PanelBase::Open();
}

void PanelShop::Click_Free(int type) {
    ADManager* ads = ADManager::Instance();
    if (!ads) return;
    if (!ads->RewardedReady()) {
        ADManager::SayNoVideo();
        return;
    }
    engine::Ref<PanelShop> self = this;
    // Raised before the advert is asked for, so that a callback answering at once lowers it for
    // good.
    askingAdvert_ = true;
    ads->ShowRewardedVideo([self, type](engine::ShowResult result) {
        PanelShop* shop = self.Get();
        if (!shop) return;  // the home scene went while the advert played
        shop->askingAdvert_ = false;
        if (result == engine::ShowResult::Finished) {
            CommonUI* ui = Layer();
            GetItem* items = ui ? ui->_GetItem.Get() : nullptr;
            if (items && type == 1) items->GetCoin(shop->freeCoinValue, WorldOf(shop->freeList[1]));
            else if (items && type == 0) items->GetGem(shop->freeGemValue, WorldOf(shop->freeList[0]));
        }
        shop->SetFreeButton();
    });
    // The first function reports whether the advert is still unanswered, and turns false if the
    // panel is gone. The advert callback above does not look at the flag, so an advert that
    // finishes late still pays out.
    StartRoutine(ADManager::WatchStart([self] { return self && self->askingAdvert_; },
                                       [self] {
                                           if (PanelShop* shop = self.Get()) shop->askingAdvert_ = false;
                                           ADManager::SayNoVideo();
                                       }));
}

void PanelShop::SetFreeButton() {
    ADManager* ads = ADManager::Instance();
    const bool ready = ads && ads->IsReady();
    for (auto& ref : freeList) {
        engine::CanvasGroup* g = ref.Get();
        if (!g) continue;
        g->alpha = ready ? 1.f : 0.5f;
        g->interactable = ready;
        g->blocksRaycasts = ready;
    }
}

void PanelShop::OnUpdate() {
    ADManager* ads = ADManager::Instance();
    const bool ready = ads && ads->IsReady();
    // isAdReady is written only here. SetFreeButton called from elsewhere leaves it alone, so the
    // next frame may apply the same state once more.
    if (ready != isAdReady) {
        SetFreeButton();
        isAdReady = ready;
    }
}

void PanelShop::Click_BuyCoin(int index) {
    if (index < 0 || index >= static_cast<int>(buyCoinCost.size())) return;
    const size_t i = static_cast<size_t>(index);
    // An early answer for the player only; BuySuccess lets the wallet decide again. For offer 1,
    // 15 gems pass and 14 get the toast.
    if (GameData::Gem() < buyCoinCost[i]) {
        if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(SoundList::sound_common_sfx_error, 1);
        if (CommonUI* ui = Layer()) ui->SetToast("Not enough Gem's.", 1.5f);
        return;
    }
    PlayManager* pm = PlayManager::Instance();
    auto* home = pm ? dynamic_cast<CtrHome*>(pm->currentBase()) : nullptr;
    PopupBuy* popup = home ? home->_PopupBuy.Get() : nullptr;
    if (!popup || !popup->buttonOK) {
        engine::Log::Warning("PanelShop: no buy popup in this scene");
        return;
    }
    engine::Ref<PanelShop> self = this;
    // Added on top of whatever is bound, which relies on the popup's last UIReset having left only
    // itself there.
    popup->buttonOK->onClick.AddListener([self, index] {
        if (PanelShop* shop = self.Get()) shop->BuySuccess(index);
    });
    // SetPrice only fills in the price row. SetGem opens the popup, so it goes last.
    popup->SetPrice({Currency::Gem, buyCoinCost[i]});
    popup->SetGem(index, buyCoinValue[i]);
}

void PanelShop::BuySuccess(int id) {
    if (id < 0 || id >= static_cast<int>(buyCoinCost.size())) return;
    const size_t i = static_cast<size_t>(id);
    CommonUI* ui = Layer();
    // Decided on what is stored now: another instance may have spent the gems since the
    // popup opened. Gems and coins are saved together; then the coins fly to the bar.
    const Wallet::BuyResult r =
        Wallet::Buy({Goods::Kind::Coins, buyCoinValue[i]}, {Currency::Gem, buyCoinCost[i]}, Reveal::ByBurst);
    if (r == Wallet::BuyResult::Refused && ui) ui->SetToast(Wallet::RefusedText(), 2.f);
    if (r != Wallet::BuyResult::Bought) return;
    // The purchase already stands at this point; without a GetItem only the flying coins are
    // missing.
    if (GetItem* items = ui ? ui->_GetItem.Get() : nullptr) items->Burst(ItemGetType::Coin, buyCoinValue[i]);
}

}  // namespace game
