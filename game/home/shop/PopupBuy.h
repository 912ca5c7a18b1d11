#pragma once
// The buy confirmation popup of the home panels (shop coin offers, ball skins, profile
// icons). One mode at a time: a coin offer, a profile icon or a ball skin. Not a
// PopupBase: it leaves the play manager's popup flag alone.
//
// Confirm protocol: the caller adds its success handler to buttonOK, then calls one of
// the Set… operations. Confirm runs the handlers in the order they were added: UIReset
// (bound by the last reset) first, then the caller's. Cancel runs UIReset only, which
// drops the pending handler.
//
//   popup->buttonOK->onClick.AddListener([this] { BuySuccess(index); });
//   popup->SetPrice({Currency::Gem, buyCoinCost[index]});
//   popup->SetGem(index, buyCoinValue[index]);
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayerStack.h"
#include "game/data/Wallet.h"

namespace engine {
class Sprite;
class Image;
class Text;
class UiRect;
class CanvasGroup;
class Button;
}  // namespace engine

namespace game {

class PopupBuy : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Sprite>> spriteCoin;  // the coin offer shows the first
    std::vector<std::shared_ptr<engine::Sprite>> spriteIcon;  // profile icons by icon number
    engine::Ref<engine::Image> imageIcon;
    engine::Ref<engine::Image> imageCoin;
    engine::Ref<engine::Image> imageBall;
    engine::Ref<engine::GameObject> coinGroup;
    engine::Ref<engine::GameObject> ballSkinGroup;
    engine::Ref<engine::Text> textValue;
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::UiRect> popup;  // the body that scales
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Button> buttonOK;
    engine::Ref<engine::GameObject> priceGroup;  // under the picture: the currency's icon and the price
    std::array<engine::Ref<engine::GameObject>, 2> priceIcon;  // [0] coin, [1] gem
    engine::Ref<engine::Text> textPrice;

    // Hidden at once, with only this reset bound to confirm. Also the cancel button.
    void UIReset();
    void Click_Cancel() { UIReset(); }
    // What the offer costs, shown with the next Set… until the popup closes.
    void SetPrice(Price price);
    // A coin offer paid with gems: `value` coins; `num` (the offer) is not shown.
    void SetGem(int num, int value);
    // A profile icon; a number without a picture shows none.
    void SetIcon(int num);
    // A ball skin showing `sprite`.
    void SetBallIcon(std::shared_ptr<engine::Sprite> sprite);
    void Open();

    // Shown in one mode, waiting for confirm or cancel.
    bool IsShown() const;

private:
    engine::LayerHandle layer_;  // on top while shown; the back key cancels
};

// Builds the popup's object tree under `parent` (the home screen's popup canvas), hidden.
PopupBuy* BuildPopupBuy(engine::UiRect* parent);

}  // namespace game
