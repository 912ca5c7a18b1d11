// The object tree of the shop: under the shared panel frame, a "Free" section with the two
// advert rewards side by side and a "Coins" section with the three coin offers, one card
// each. Every card is one button; the pictures and texts on it take no touches.
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiArt.h"
#include "engine/ui/UiRect.h"
#include "game/content/ShopArt.h"
#include "game/content/UiKit.h"
#include "game/home/hub/PanelFrame.h"
#include "game/home/shop/PanelShop.h"
#include "game/home/shop/PriceTag.h"
#include "game/content/ButtonBase.h"

namespace game {
namespace {

using engine::Vec2;

constexpr float kWidth = 672;  // the content area between the side margins
constexpr float kFreeW = 324, kFreeH = 300;
constexpr float kOfferH = 150;

// A rounded card placed from the content's top edge that is also a button.
ButtonBase* Card(engine::UiRect* parent, const std::string& name, Vec2 topCentre, Vec2 size) {
    engine::Image* img = UiKit::Panel(parent, size, name, Palette::Panel);
    img->rect()->Place({0.5f, 1}, {0.5f, 1}, topCentre, size);
    auto* button = img->gameObject()->Add<ButtonBase>();
    button->targetGraphic = img;
    return button;
}

engine::Image* Picture(engine::UiRect* parent, const std::string& sprite, Vec2 size, Vec2 at, const std::string& name) {
    engine::Image* img = UiKit::Icon(parent, sprite, size, name);
    img->rect()->SetAnchoredPosition(at);
    img->raycastTarget = false;
    return img;
}

engine::Text* Text(engine::UiRect* parent, const std::string& text, float size, engine::Color colour, Vec2 at,
                   Vec2 box, engine::Text::Align align, const std::string& name) {
    engine::Text* t = UiKit::Label(parent, text, size, colour, true, align, name);
    t->rect()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, at, box);
    t->SetWrap(false);
    return t;
}

void SectionTitle(engine::UiRect* content, const std::string& text, float top) {
    engine::Text* t = UiKit::Label(content, text, UiKit::kBody, Palette::TextSecondary, true,
                                   engine::Text::Align::MiddleLeft, "Section " + text);
    t->rect()->Place({0.5f, 1}, {0.5f, 1}, {0, -top}, {kWidth - 16, 48});
}

// One free reward: the currency with an advert badge, the amount, and a "FREE" pill.
engine::CanvasGroup* FreeCard(engine::UiRect* content, PanelShop* shop, int type, float x) {
    const bool coin = type == 1;
    ButtonBase* b = Card(content, coin ? "ButtonFreeCoin" : "ButtonFreeGem", {x, -56}, {kFreeW, kFreeH});
    engine::UiRect* r = b->rect();
    Picture(r, coin ? ShopArt::kFreeCoin : ShopArt::kFreeGem, {150, 150}, {0, 56}, "Picture");
    Text(r, "+" + std::to_string(coin ? shop->freeCoinValue : shop->freeGemValue), UiKit::kTitle * 0.75f,
         coin ? Palette::Coin : Palette::Gem, {0, -44}, {kFreeW - 32, 52}, engine::Text::Align::MiddleCenter, "Amount");
    engine::Image* pill = UiKit::Panel(r, {180, 52}, "Free", Palette::Accent);
    pill->rect()->Place({0.5f, 0}, {0.5f, 0}, {0, 18}, {180, 52});
    pill->raycastTarget = false;
    Text(pill->rect(), "FREE", UiKit::kSmall, Palette::TextDark, {0, 0}, {180, 52}, engine::Text::Align::MiddleCenter,
         "Label");
    engine::Ref<PanelShop> ref = shop;
    b->onClick.AddListener([ref, type] {
        if (PanelShop* s = ref.Get()) s->Click_Free(type);
    });
    return b->gameObject()->Add<engine::CanvasGroup>();
}

// One coin offer: a pile of coins, the amount, and the price in gems on an accent pill.
void OfferCard(engine::UiRect* content, PanelShop* shop, int index, float top) {
    ButtonBase* b = Card(content, "ButtonBuyCoin" + std::to_string(index), {0, -top}, {kWidth, kOfferH});
    engine::UiRect* r = b->rect();
    engine::Image* pile = Picture(r, ShopArt::CoinPile(index), {120, 120}, {-kWidth / 2 + 86, 0}, "Picture");
    engine::Text* value = Text(r, "0", UiKit::kScore * 0.7f, Palette::Coin, {-40, 0}, {220, 64},
                               engine::Text::Align::MiddleLeft, "TextCoinValue");
    Text(r, "coins", UiKit::kSmall, Palette::TextSecondary, {-40, -38}, {220, 30}, engine::Text::Align::MiddleLeft,
         "Unit");
    engine::Image* price = UiKit::Panel(r, {200, 88}, "Price", Palette::Accent);
    price->rect()->Place({1, 0.5f}, {1, 0.5f}, {-24, 0}, {200, 88});
    price->raycastTarget = false;
    Picture(price->rect(), UiKit::kSpriteGem, {52, 52}, {-56, 0}, "Gem");
    engine::Text* cost = Text(price->rect(), "0", UiKit::kButtonText, Palette::TextDark, {24, 0}, {110, 60},
                              engine::Text::Align::MiddleCenter, "TextCoinCost");
    shop->textCoinValue.push_back(value);
    shop->textCoinCost.push_back(cost);
    auto* tag = price->gameObject()->Add<PriceTag>();
    tag->Bind(cost, price);
    shop->coinCostTags.push_back(tag);
    shop->listTransformCoin.push_back(pile->transform());
    engine::Ref<PanelShop> ref = shop;
    b->onClick.AddListener([ref, index] {
        if (PanelShop* s = ref.Get()) s->Click_BuyCoin(index);
    });
}

}  // namespace

PanelShop* BuildPanelShop(engine::UiRect* parent) {
    ShopArt::RegisterSprites();
    PanelFrame f = PanelFrame::Build(parent, "PanelShop", "Shop");
    auto* panel = f.root->gameObject()->Add<PanelShop>();
    panel->canvasGroup = f.group;
    engine::Ref<PanelShop> ref = panel;
    f.close->onClick.AddListener([ref] {
        if (ref) ref->Close();
    });

    SectionTitle(f.content, "Free", 0);
    panel->freeList[0] = FreeCard(f.content, panel, 0, -(kFreeW + 24) / 2);
    panel->freeList[1] = FreeCard(f.content, panel, 1, (kFreeW + 24) / 2);
    SectionTitle(f.content, "Coins", 56 + kFreeH + 28);
    const float firstOffer = 56 + kFreeH + 28 + 56;
    for (int i = 0; i < 3; ++i) OfferCard(f.content, panel, i, firstOffer + i * (kOfferH + 20));

    f.root->gameObject()->SetActive(false);
    return panel;
}

}  // namespace game
