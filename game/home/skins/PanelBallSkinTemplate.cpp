// The object tree of the ball-skin panel and of one grid entry ("Home/BallSkinSlot").
// The panel is the shared frame with the grid under its title; an entry is a card (the
// button) with the skin's name, the ball large, and below it the price, the advert
// progress, the equip prompt or the equipped mark.
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiArt.h"
#include "engine/ui/UiRect.h"
#include "game/content/BallSkins.h"
#include "game/content/UiKit.h"
#include "game/home/skins/PanelBallSkin.h"
#include "game/home/skins/PanelBallSkinList.h"
#include "game/home/hub/PanelFrame.h"
#include "game/home/shop/PriceTag.h"
#include "game/content/ButtonBase.h"

namespace game {
namespace {

using engine::Vec2;

constexpr Vec2 kCell{160, 180};
constexpr float kStatusY = -60;  // the line under the ball

engine::Text* Text(engine::UiRect* parent, const std::string& text, float size, engine::Color colour, bool bold,
                   Vec2 at, Vec2 box, const std::string& name) {
    engine::Text* t = UiKit::Label(parent, text, size, colour, bold, engine::Text::Align::MiddleCenter, name);
    t->rect()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, at, box);
    t->SetWrap(false);
    return t;
}

engine::Image* Pill(engine::UiRect* parent, const std::string& name, Vec2 size, Vec2 at, engine::Color colour) {
    engine::Image* img = UiKit::Panel(parent, size, name, colour);
    img->rect()->SetAnchoredPosition(at);
    img->raycastTarget = false;
    return img;
}

engine::GameObject* BuildSlot() {
    engine::UiRect* root = engine::UiRect::Create("BallSkinSlot");
    root->Place({0.5f, 1}, {0.5f, 1}, {0, 0}, kCell);
    root->gameObject()->SetActive(false);  // wakes up with its references in place
    auto* entry = root->gameObject()->Add<PanelBallSkinList>();

    engine::Image* card = UiKit::Panel(root, kCell, "Card", Palette::Panel);
    auto* button = card->gameObject()->Add<ButtonBase>();
    button->targetGraphic = card;
    engine::UiRect* c = card->rect();

    // The equipped mark first, so that its tint of the card lies under the ball and texts.
    engine::UiRect* mark = engine::UiRect::Create("Selected", c);
    mark->Stretch();
    auto* tint = engine::UiRect::Create("Tint", mark)->gameObject()->Add<engine::Image>();
    tint->rect()->Stretch();
    engine::UiArt::MakeRounded(tint, Palette::Accent.WithAlpha(0.18f), UiKit::kRadius, false);
    tint->raycastTarget = false;

    entry->textName = Text(c, "", UiKit::kSmall - 2, Palette::TextSecondary, false, {0, 70}, {kCell.x - 12, 28}, "TextName");
    engine::Image* ball = UiKit::Icon(c, UiKit::kSpriteCircle, {133, 133}, "ImageBall");
    ball->rect()->SetAnchoredPosition({0, 14});
    ball->transform()->SetLocalScale(0.86f);  // the ball 82 across, clear of the name and the status
    ball->raycastTarget = false;

    // Price: the currency's icon and the amount.
    engine::UiRect* cost = engine::UiRect::Create("ObjCost", c);
    cost->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, kStatusY}, {kCell.x, 40});
    for (int i = 0; i < 2; ++i) {
        engine::Image* icon = UiKit::Icon(cost, i == 0 ? UiKit::kSpriteCoin : UiKit::kSpriteGem, {32, 32},
                                          i == 0 ? "IconCoin" : "IconGem");
        icon->rect()->SetAnchoredPosition({-50, 0});
        icon->raycastTarget = false;
        entry->costIcon[static_cast<size_t>(i)] = icon->gameObject();
    }
    entry->textCost = Text(cost, "0", UiKit::kSmall + 2, Palette::TextPrimary, true, {16, 0}, {104, 36}, "TextCost");
    entry->objCost = cost->gameObject();
    entry->priceTag = cost->gameObject()->Add<PriceTag>();
    entry->priceTag->Bind(entry->textCost.Get());

    // Advert progress: "FREE" and the views still needed, over a bar of the same.
    engine::UiRect* ads = engine::UiRect::Create("ObjAds", c);
    ads->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, kStatusY}, {kCell.x, 56});
    entry->textAdsFree = Text(ads, "", UiKit::kSmall - 2, Palette::Accent, true, {0, 6}, {kCell.x - 12, 44}, "TextAdsFree");
    engine::UiRect* trackRect = engine::UiRect::Create("Track", ads);
    trackRect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -24}, {112, 6});
    auto* track = trackRect->gameObject()->Add<engine::Image>();
    engine::UiArt::MakeRounded(track, Palette::ExpTrack, 3, false);
    track->raycastTarget = false;
    engine::Image* fill = UiKit::Icon(trackRect, UiKit::kSpriteCircle, {112, 6}, "SliderAds", Palette::Accent);
    fill->sprite = nullptr;  // a flat bar: a filled picture is not sliced
    fill->rect()->Stretch();
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    entry->sliderAds = fill;
    entry->objAds = ads->gameObject();

    // Owned: the equip prompt. Equipped: an accent mark and a check badge.
    engine::Image* equip = Pill(c, "Select", {112, 40}, {0, kStatusY}, Palette::PanelLight);
    Text(equip->rect(), "EQUIP", UiKit::kSmall, Palette::TextPrimary, true, {0, 0}, {112, 40}, "Label");
    entry->select = equip->gameObject();
    // Nearly the cell's width: the word keeps its size where small type is drawn larger.
    engine::Image* equipped = Pill(mark, "Equipped", {kCell.x - 8, 40}, {0, kStatusY}, Palette::Accent);
    engine::Text* equippedText =
        Text(equipped->rect(), "EQUIPPED", UiKit::kSmall - 2, Palette::TextDark, true, {0, 0}, {kCell.x - 12, 40}, "Label");
    equippedText->SetWrap(false);
    equippedText->SetFit(UiKit::kSmall - 6);
    engine::Image* badge = UiKit::Icon(mark, UiKit::kSpriteCircle, {40, 40}, "Badge", Palette::Accent);
    badge->rect()->Place({1, 1}, {0.5f, 0.5f}, {-16, -16}, {40, 40});
    badge->raycastTarget = false;
    Text(badge->rect(), "\u2713", UiKit::kSmall + 2, Palette::TextDark, true, {0, 0}, {40, 40}, "Check");
    entry->selected = mark->gameObject();

    entry->imageBall = ball;
    entry->button = button;
    root->gameObject()->SetActive(true);
    return root->gameObject();
}

}  // namespace

void RegisterBallSkinSlotTemplate() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Assets::AddTemplate("Home/BallSkinSlot", {"BallSkinSlot", BuildSlot});
}

PanelBallSkin* BuildPanelBallSkin(engine::UiRect* parent) {
    BallSkins::RegisterSprites();
    RegisterBallSkinSlotTemplate();
    PanelFrame f = PanelFrame::Build(parent, "PanelBallSkin", "Skins");
    auto* panel = f.root->gameObject()->Add<PanelBallSkin>();
    panel->canvasGroup = f.group;
    engine::Ref<PanelBallSkin> ref = panel;
    f.close->onClick.AddListener([ref] {
        if (ref) ref->Close();
    });

    for (int i = 0; i < BallSkins::Count(); ++i) {
        const BallSkin& s = BallSkins::All()[static_cast<size_t>(i)];
        panel->ballDatas.push_back({i, false, s.ballName, s.costType, s.cost});
        panel->ballSprites.push_back(engine::Assets::Sprite(BallSkins::SpriteName(i)));
    }
    panel->pListSlot = engine::Assets::Template("Home/BallSkinSlot");
    engine::UiRect* grid = engine::UiRect::Create("ListTransform", f.content);
    grid->Stretch();
    panel->listTransform = grid;

    f.root->gameObject()->SetActive(false);
    return panel;
}

}  // namespace game
