/*
 * Fills one entry of the skin grid and handles its clicks. SetList sets the views from the stored
 * ownership and advert count, and Click_List then equips the skin or goes on to Buy, relying on
 * the isUnlock that SetList left behind. Coins and gems go through the home popup, whose OK button
 * calls BuySuccess, while finished adverts count a stored number down until BallUnlockByID. After
 * either, SetList runs again so that the views follow what was stored. Entries share the panel's
 * selectSkinList, through which Select takes the mark off the previous one.
 */
#include "game/home/skins/PanelBallSkinList.h"

#include <algorithm>
#include <string>

#include "engine/core/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/data/Wallet.h"
#include "game/home/hub/CtrHome.h"
#include "game/home/skins/PanelBallSkin.h"
#include "game/home/shop/PopupBuy.h"
#include "game/home/shop/PriceTag.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"
#include "game/services/ADManager.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {
namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

void PlayEffect(const std::string& name) {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(name, 1);
}

CommonUI* Layer() {
    PlayManager* pm = PlayManager::Instance();
    return pm ? pm->commonUI.Get() : nullptr;
}

// Null unless the current screen is a CtrHome, because the cast fails for other screens, so
// callers must check the result.
PopupBuy* HomePopup() {
    PlayManager* pm = PlayManager::Instance();
    auto* home = pm ? dynamic_cast<CtrHome*>(pm->currentBase()) : nullptr;
    return home ? home->_PopupBuy.Get() : nullptr;
}

}  // namespace

void PanelBallSkinList::SetList() {
    SetActive(selected, false);
    SetActive(select, false);
    SetActive(objCost, false);
    SetActive(objAds, false);

    // SetList runs again after purchases and adverts, so without this flag each run would add one
    // more handler and a single click would act several times. It is set only once a button was
    // found, which lets a later call still attach.
    if (!listening_) {
        if (engine::Button* b = button.Get()) {
            engine::Ref<PanelBallSkinList> self = this;
            b->onClick.AddListener([self] {
                if (PanelBallSkinList* e = self.Get()) e->Click_List();
            });
            listening_ = true;
        }
    }

    if (engine::Text* t = textName.Get()) t->SetText(ballSkinData.ballName);
    const bool byGem = ballSkinData.costType == CostType::Gem;
    if (PriceTag* tag = priceTag.Get()) tag->Show({byGem ? Currency::Gem : Currency::Coin, ballSkinData.cost});
    // Skin 0 counts as owned without a look at the stored flag. Click_List reads this copy and not
    // GameData, so a change of ownership takes effect here only after SetList has run again.
    ballSkinData.isUnlock = ballSkinData.id == 0 || GameData::BallUnlock(ballSkinData.id);
    if (engine::Image* img = imageBall.Get()) {
        PanelBallSkin* panel = owner.Get();
        img->SetSprite(panel ? panel->GetBallSprite("skin_" + ballSkinData.ballName) : nullptr);
        img->SetNativeSize();
    }

    if (ballSkinData.isUnlock) {
        SetActive(select, true);
        return;
    }
    for (auto& icon : costIcon) SetActive(icon, false);
    switch (ballSkinData.costType) {
    case CostType::Coin:
        SetActive(costIcon[0], true);
        SetActive(objCost, true);
        break;
    case CostType::Gem:
        SetActive(costIcon[1], true);
        SetActive(objCost, true);
        break;
    case CostType::Ads: {
        adsvalue = GameData::BallAds(ballSkinData.id);
        // Stored: the views still needed. Shown: the views watched, so the bar fills
        // towards the unlock instead of starting full as if it were done.
        const int watched = std::clamp(kAdsToUnlock - adsvalue, 0, kAdsToUnlock);
        // With 2 views still needed, watched is 3 - 2 = 1, so the bar fills to a third and the
        // text reads 1/3.
        if (engine::Image* bar = sliderAds.Get())
            bar->SetFillAmount(static_cast<float>(watched) / static_cast<float>(kAdsToUnlock));
        if (engine::Text* t = textAdsFree.Get())
            t->SetText("FREE\n<color=#ffffff><size=20>" + std::to_string(watched) + "/" +
                       std::to_string(kAdsToUnlock) + "</size></color>");
        SetActive(objAds, true);
        break;
    }
    case CostType::Default:
        break;
    }
}

// Moves the equipped mark on screen only; Click_List writes the stored skin number. The previous
// entry is unselected before selectSkinList is overwritten, since that reference is how it is
// found.
void PanelBallSkinList::Select() {
    if (isSelect) return;
    isSelect = true;
    if (PanelBallSkin* panel = owner.Get()) {
        if (PanelBallSkinList* current = panel->selectSkinList.Get(); current && current != this) current->UnSelect();
        panel->selectSkinList = this;
    }
    SetActive(selected, true);
    SetActive(select, false);
}

void PanelBallSkinList::UnSelect() {
    if (!isSelect) return;
    isSelect = false;
    SetActive(selected, false);
    SetActive(select, true);
}

// On the entry already equipped, Select returns at once, but the number is still stored, the event
// traced and the sound played.
void PanelBallSkinList::Click_List() {
    if (ballSkinData.isUnlock) {
        Select();
        GameData::SetSelectBallNum(ballSkinData.id);
        engine::Trace::Event("equip", {{"skin", ballSkinData.id}});
        PlayEffect(SoundList::sound_skin_btn_equip);
        return;
    }
    Buy();
}

void PanelBallSkinList::Buy() {
    const CostType type = ballSkinData.costType;
    if (type == CostType::Coin || type == CostType::Gem) {
        const bool coin = type == CostType::Coin;
        // Nothing is spent here: this check decides between popup and toast, and BuySuccess makes
        // the purchase. A balance equal to the cost is enough, so 100 coins open the popup for a
        // skin costing 100.
        if ((coin ? GameData::Coin() : GameData::Gem()) >= ballSkinData.cost) {
            PopupBuy* popup = HomePopup();
            if (!popup || !popup->buttonOK) return;
            engine::Ref<PanelBallSkinList> self = this;
            popup->buttonOK->onClick.AddListener([self] {
                if (PanelBallSkinList* e = self.Get()) e->BuySuccess();
            });
            engine::Image* img = imageBall.Get();
            popup->SetPrice({coin ? Currency::Coin : Currency::Gem, ballSkinData.cost});
            popup->SetBallIcon(img ? img->sprite : nullptr);
        } else {
            if (CommonUI* ui = Layer()) ui->SetToast(coin ? "Not enough coin." : "Not enough gem.", 1.5f);
            PlayEffect(SoundList::sound_common_sfx_error);
        }
        return;
    }
    if (type != CostType::Ads) return;
    ADManager* ads = ADManager::Instance();
    if (!ads) return;
    if (!ads->RewardedReady()) {
        ADManager::SayNoVideo();
        return;
    }
    engine::Ref<PanelBallSkinList> self = this;
    // Raised before the advert is requested, so that an answer arriving inside the call can still
    // clear it for good.
    askingAdvert_ = true;
    StartRoutine(ADManager::WatchStart([self] { return self && self->askingAdvert_; },
                                       [self] {
                                           if (PanelBallSkinList* e = self.Get()) e->askingAdvert_ = false;
                                           ADManager::SayNoVideo();
                                       }));
    ads->ShowRewardedVideo([self](engine::ShowResult result) {
        PanelBallSkinList* e = self.Get();
        if (e) e->askingAdvert_ = false;
        if (!e || result != engine::ShowResult::Finished) return;
        // adsvalue is the count still needed before this view: 3 stores 2, 2 stores 1, and 1
        // leaves 0, which unlocks the skin instead of storing a zero.
        if (e->adsvalue - 1 > 0) {
            GameData::SetBallAds(e->ballSkinData.id, e->adsvalue - 1);
        } else {
            e->BallUnlockByID();
            engine::Trace::Event("buy", {{"what", "skin " + std::to_string(e->ballSkinData.id)},
                                         {"cost", kAdsToUnlock},
                                         {"currency", "ads"}});
            PlayEffect(SoundList::sound_common_sfx_get_skinmp3);
        }
        e->SetList();
    });
}

void PanelBallSkinList::BuySuccess() {
    const CostType type = ballSkinData.costType;
    if (type != CostType::Coin && type != CostType::Gem) return;
    const Price price{type == CostType::Coin ? Currency::Coin : Currency::Gem, ballSkinData.cost};
    // Decided on what is stored now: another instance may have spent the coins, or bought
    // the skin, since the popup opened.
    const Wallet::BuyResult r = Wallet::Buy({Goods::Kind::Skin, ballSkinData.id}, price);
    if (r == Wallet::BuyResult::Bought) PlayEffect(SoundList::sound_common_sfx_get_skinmp3);
    else PlayEffect(SoundList::sound_common_sfx_error);
    if (r == Wallet::BuyResult::Refused)
        if (CommonUI* ui = Layer()) ui->SetToast(Wallet::RefusedText(), 2.f);
    SetList();
}

// Writes only the stored flag; ballSkinData.isUnlock keeps its old value until the next SetList.
void PanelBallSkinList::BallUnlockByID() { GameData::SetBallUnlock(ballSkinData.id); }

}  // namespace game
