/*
 * Asks the player to confirm one offer, then puts itself back to blank. A Set… call turns on the
 * parts for its kind of offer, fills them in and ends in Open, which fades and scales the card in.
 * Confirm, cancel and the layer's callback all lead to UIReset, which hides those parts again, so
 * a Set… call only has to turn on its own.
 */
#include "game/home/shop/PopupBuy.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTweens.h"
#include "game/data/Utility.h"

namespace game {
namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

void ShowPicture(engine::Image* image, std::shared_ptr<engine::Sprite> sprite) {
    if (!image) return;
    image->SetSprite(std::move(sprite));
    image->SetNativeSize();
}

}  // namespace

void PopupBuy::UIReset() {
    if (engine::Button* ok = buttonOK.Get()) {
        // Without the clearing, the handler of a cancelled offer would stay bound and the next
        // confirm would buy that one too. Binding the reset again straight away keeps it ahead of
        // the next caller's handler.
        ok->onClick.RemoveAllListeners();
        engine::Ref<PopupBuy> self = this;
        ok->onClick.AddListener([self] {
            if (PopupBuy* p = self.Get()) p->UIReset();
        });
    }
    if (engine::CanvasGroup* g = canvasGroup.Get()) {
        // A fade still running would go on writing alpha over the zero set here. The same holds
        // for the scale below.
        engine::tween::Kill(g);
        g->alpha = 0;
    }
    if (engine::UiRect* body = popup.Get()) {
        engine::tween::Kill(body->transform());
        body->transform()->SetLocalScale(0.f);
    }
    layer_.Close();
    gameObject()->SetActive(false);
    SetActive(ballSkinGroup, false);
    if (engine::Image* icon = imageIcon.Get()) icon->gameObject()->SetActive(false);
    SetActive(coinGroup, false);
    SetActive(priceGroup, false);
}

// An offer opened without this call shows no price row, as the last reset hid it.
void PopupBuy::SetPrice(Price price) {
    SetActive(priceGroup, true);
    SetActive(priceIcon[0], price.currency == Currency::Coin);
    SetActive(priceIcon[1], price.currency == Currency::Gem);
    if (engine::Text* t = textPrice.Get()) t->SetText(Utility::ChangeThousandsSeparator(price.amount));
}

void PopupBuy::Open() {
    gameObject()->SetActive(true);
    layer_.Open("PopupBuy", gameObject(), [this] { UIReset(); });
    if (engine::CanvasGroup* g = canvasGroup.Get()) {
        // No start values are set here: alpha and scale rise from the zeros UIReset left, or from
        // where they stand if the popup is already open.
        engine::tween::Kill(g);
        engine::tween::Fade(g, 1.f, 0.2f).SetEase(engine::Ease::OutSine);
    }
    if (engine::UiRect* body = popup.Get()) {
        engine::tween::Kill(body->transform());
        engine::tween::Scale(body->transform(), 1.f, 0.2f).SetEase(engine::Ease::OutBack);
    }
}

void PopupBuy::SetGem(int /*num*/, int value) {
    SetActive(coinGroup, true);
    if (engine::Text* t = textTitle.Get()) t->SetText("Get Coins?");
    ShowPicture(imageCoin.Get(), spriteCoin.empty() ? nullptr : spriteCoin.front());
    if (engine::Text* t = textValue.Get()) t->SetText(Utility::ChangeThousandsSeparator(value));
    Open();
}

void PopupBuy::SetIcon(int num) {
    if (engine::Image* icon = imageIcon.Get()) icon->gameObject()->SetActive(true);
    if (engine::Text* t = textTitle.Get()) t->SetText("Get?");
    std::shared_ptr<engine::Sprite> sprite;
    // With 12 pictures, 0 to 11 pass. For 12 or -1 the sprite stays null and the popup still
    // opens.
    if (num >= 0 && num < static_cast<int>(spriteIcon.size())) sprite = spriteIcon[static_cast<size_t>(num)];
    else engine::Log::Warning("PopupBuy: no picture for icon " + std::to_string(num));
    ShowPicture(imageIcon.Get(), sprite);
    Open();
}

void PopupBuy::SetBallIcon(std::shared_ptr<engine::Sprite> sprite) {
    SetActive(ballSkinGroup, true);
    if (engine::Text* t = textTitle.Get()) t->SetText("Get?");
    ShowPicture(imageBall.Get(), std::move(sprite));
    Open();
}

// Reads the object's own flag, not its parents'. It drops at once on a reset, as closing has no
// fade.
bool PopupBuy::IsShown() const { return gameObject()->activeSelf(); }

}  // namespace game
