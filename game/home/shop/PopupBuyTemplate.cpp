// The object tree of the buy confirmation popup: a dim over everything (the coin and gem
// bar too), a centred card with the question, the offer's picture, and cancel / confirm.
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/content/ShopArt.h"
#include "game/content/UiKit.h"
#include "game/home/shop/PopupBuy.h"
#include "game/scenes/CentredRow.h"

namespace game {
namespace {

constexpr float kCardW = 560, kCardH = 660;

// The offer's picture sits on a lighter disc in the middle of the card.
engine::UiRect* Stage(engine::UiRect* card, const std::string& name) {
    engine::UiRect* group = engine::UiRect::Create(name, card);
    group->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 44}, {kCardW, 300});
    return group;
}

}  // namespace

PopupBuy* BuildPopupBuy(engine::UiRect* parent) {
    ShopArt::RegisterSprites();
    engine::UiRect* root = UiKit::Group(parent, "PopupBuy");
    auto* group = root->gameObject()->Add<engine::CanvasGroup>();
    UiKit::Dim(root);
    engine::Image* card = UiKit::Panel(root, {kCardW, kCardH}, "Popup");
    engine::UiRect* body = card->rect();

    engine::Text* title = UiKit::Label(body, "Get?", UiKit::kTitle * 0.8f, Palette::TextPrimary, true,
                                       engine::Text::Align::MiddleCenter, "TextTitle");
    title->rect()->Place({0.5f, 1}, {0.5f, 1}, {0, -36}, {kCardW - 48, 72});

    // Coin offer: a pile of coins and the amount under it.
    engine::UiRect* coins = Stage(body, "CoinGroup");
    engine::Image* coinBack = UiKit::Icon(coins, UiKit::kSpriteCircle, {220, 220}, "Back", Palette::PanelLight);
    coinBack->rect()->SetAnchoredPosition({0, 30});
    engine::Image* coin = UiKit::Icon(coins, ShopArt::CoinPile(0), {180, 180}, "ImageCoin");
    coin->rect()->SetAnchoredPosition({0, 30});
    coin->preserveAspect = true;
    engine::Text* value = UiKit::Label(coins, "0", UiKit::kScore * 0.75f, Palette::Coin, true,
                                       engine::Text::Align::MiddleCenter, "TextValue");
    value->rect()->Place({0.5f, 0}, {0.5f, 0}, {0, -16}, {kCardW - 48, 64});

    // Profile icon offer: the icon alone.
    engine::Image* icon = UiKit::Icon(body, UiKit::kSpriteCircle, {200, 200}, "ImageIcon");
    icon->rect()->SetAnchoredPosition({0, 14});
    icon->preserveAspect = true;

    // Ball skin offer: the ball large on a disc.
    engine::UiRect* ball = Stage(body, "BallSkinGroup");
    engine::Image* ballBack = UiKit::Icon(ball, UiKit::kSpriteCircle, {240, 240}, "Back", Palette::PanelLight);
    ballBack->rect()->SetAnchoredPosition({0, -10});  // midway between the question and the price
    engine::Image* ballImage = UiKit::Icon(ball, UiKit::kSpriteCircle, {166, 166}, "ImageBall");
    ballImage->rect()->SetAnchoredPosition({0, -10});
    ballImage->transform()->SetLocalScale(1.3f);  // the list's picture, shown larger here

    // The price, between the picture and the buttons.
    engine::UiRect* price = engine::UiRect::Create("Price", body);
    price->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -160}, {kCardW - 48, 48});
    auto* row = price->gameObject()->Add<CentredRow>();
    row->gap = 10;
    engine::Image* coinIcon = UiKit::Icon(price, UiKit::kSpriteCoin, {44, 44}, "IconCoin");
    engine::Image* gemIcon = UiKit::Icon(price, UiKit::kSpriteGem, {44, 44}, "IconGem");
    engine::Text* cost = UiKit::Label(price, "0", UiKit::kHud, Palette::TextPrimary, true,
                                      engine::Text::Align::MiddleCenter, "TextPrice");
    cost->rect()->sizeDelta = {200, 48};
    cost->SetWrap(false);
    coinIcon->raycastTarget = gemIcon->raycastTarget = false;
    row->items = {coinIcon->rect(), gemIcon->rect(), cost->rect()};

    ButtonBase* cancel = UiKit::Button(body, "Cancel", ButtonStyle::Secondary, {232, 96}, "ButtonCancel");
    cancel->rect()->Place({0.5f, 0}, {0.5f, 0}, {-124, 36}, {232, 96});
    ButtonBase* ok = UiKit::Button(body, "OK", ButtonStyle::Primary, {232, 96}, "ButtonOK");
    ok->rect()->Place({0.5f, 0}, {0.5f, 0}, {124, 36}, {232, 96});

    auto* popup = root->gameObject()->Add<PopupBuy>();
    popup->spriteCoin = {engine::Assets::Sprite(ShopArt::CoinPile(2))};
    popup->imageIcon = icon;
    popup->imageCoin = coin;
    popup->imageBall = ballImage;
    popup->coinGroup = coins->gameObject();
    popup->ballSkinGroup = ball->gameObject();
    popup->textValue = value;
    popup->textTitle = title;
    popup->popup = body;
    popup->canvasGroup = group;
    popup->buttonOK = ok;
    popup->priceGroup = price->gameObject();
    popup->priceIcon = {coinIcon->gameObject(), gemIcon->gameObject()};
    popup->textPrice = cost;
    engine::Ref<PopupBuy> ref = popup;
    cancel->onClick.AddListener([ref] {
        if (PopupBuy* p = ref.Get()) p->Click_Cancel();
    });
    popup->UIReset();
    return popup;
}

}  // namespace game
