/*
 * Gives one carousel icon its look and its way to be bought. Choosing an icon first takes the
 * frame and size from the previous choice, then records the new one in the carousel and the game
 * data before the header and buttons are redrawn. Buying has two stages: a balance check fills the
 * popup, and its OK button leads to the wallet, which decides again. InIt must run first, as it
 * sets the carousel link and the id used throughout.
 */
#include "game/home/profile/PanelMyPageScrollContent.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "game/data/GameData.h"
#include "game/data/Wallet.h"
#include "engine/ui/Button.h"
#include "game/home/hub/HomeLinks.h"
#include "game/home/profile/PanelMyPageScroll.h"
#include "game/home/shop/PopupBuy.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
CommonUI* Layer() {
    PlayManager* pm = PlayManager::Instance();
    return pm ? pm->commonUI.Get() : nullptr;
}
}  // namespace

void PanelMyPageScrollContent::InIt(PanelMyPageScroll* scroll, int index) {
    panelMyPageScroll = scroll;
    id = index;
    // With no children the frame stays null, and the later calls to show or hide it do nothing.
    engine::Transform* first = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    selectFrame = first ? first->gameObject() : nullptr;
}

void PanelMyPageScrollContent::Active(float time) {
    // Stops a scale tween still running, so that two of them do not pull the scale in different
    // directions.
    engine::tween::Kill(transform());
    engine::tween::Scale(transform(), 1.f, time).SetEase(engine::Ease::OutQuad);
    transform()->SetAsLastSibling();
}

void PanelMyPageScrollContent::Deactive(float time) {
    engine::tween::Kill(transform());
    // At 0.8 a 170-wide icon shows at 136.
    engine::tween::Scale(transform(), 0.8f, time).SetEase(engine::Ease::OutQuad);
    transform()->SetAsFirstSibling();
}

void PanelMyPageScrollContent::Select() {
    PanelMyPageScroll* scroll = panelMyPageScroll.Get();
    if (!scroll) return;
    // Done before selectIcon is overwritten. If this icon was already the chosen one, it starts to
    // shrink here, and Active below kills that tween and grows it back.
    if (PanelMyPageScrollContent* old = scroll->selectIcon.Get()) {
        old->Deselect();
        old->Deactive(0.25f);
    }
    scroll->selectIcon = this;
    if (engine::GameObject* f = selectFrame.Get()) f->SetActive(scroll->isOn);
    // Stored before the redraws below, so that they find the new choice.
    GameData::SetSelect_Icon(id);
    HomeLinks::RedrawHeader();  // the header and the settings sheet show the chosen icon
    scroll->SetButtons();
    Active(0.25f);
}

void PanelMyPageScrollContent::OnSelectFrame() {
    if (engine::GameObject* f = selectFrame.Get()) f->SetActive(true);
}

void PanelMyPageScrollContent::OffSelectFrame() {
    if (engine::GameObject* f = selectFrame.Get()) f->SetActive(false);
}

void PanelMyPageScrollContent::BuyItem() {
    int have = 0;
    std::string shortOf;
    if (costType == CostType::Coin) {
        have = GameData::Coin();
        shortOf = "Not enough coin.";
    } else if (costType == CostType::Gem) {
        have = GameData::Gem();
        shortOf = "Not enough gem.";
    } else {
        return;
    }
    // Holding exactly the cost is enough: with 500 held, a cost of 500 goes on, while 501 ends in
    // the toast and the error sound.
    if (have < cost) {
        if (CommonUI* ui = Layer()) ui->SetToast(shortOf, 1.5f);
        if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(SoundList::sound_common_sfx_error, 1);
        return;
    }
    PanelMyPageScroll* scroll = panelMyPageScroll.Get();
    PopupBuy* popup = scroll ? scroll->popupBuy.Get() : nullptr;
    if (!popup || !popup->buttonOK) return;
    popup->buttonOK->onClick.AddListener([self = engine::Ref<PanelMyPageScrollContent>(this)] {
        if (PanelMyPageScrollContent* c = self.Get()) c->BuySuccess();
    });
    popup->SetPrice({costType == CostType::Coin ? Currency::Coin : Currency::Gem, cost});
    popup->SetIcon(id);
}

void PanelMyPageScrollContent::BuySuccess() {
    if (costType != CostType::Coin && costType != CostType::Gem) return;
    const Price price{costType == CostType::Coin ? Currency::Coin : Currency::Gem, cost};
    // Decided on what is stored now: another instance may have spent the coins, or bought
    // the icon, since the popup opened.
    const Wallet::BuyResult r = Wallet::Buy({Goods::Kind::Icon, id}, price);
    if (r == Wallet::BuyResult::Refused)
        if (CommonUI* ui = Layer()) ui->SetToast(Wallet::RefusedText(), 2.f);
    // Owned counts as done too, so the buttons are refreshed as after a purchase; after other
    // results they stay as they are.
    if (r != Wallet::BuyResult::Bought && r != Wallet::BuyResult::Owned) return;
    if (PanelMyPageScroll* scroll = panelMyPageScroll.Get()) scroll->SetButtons();
}

}  // namespace game
