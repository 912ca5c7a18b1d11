// The profile page's object tree: the shared panel frame; a card with the icon carousel,
// the change-icon button, the nickname (tap to edit) and the level bar; the icon buttons
// of change mode in the same place; a card of statistics; and "Watch" for the last run
// and the best run.
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiArt.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiRect.h"
#include "game/content/IconArt.h"
#include "game/content/ProfileIcons.h"
#include "game/content/UiKit.h"
#include "game/home/hub/PanelFrame.h"
#include "game/home/profile/PanelMyPage.h"
#include "game/home/profile/PanelMyPageScroll.h"
#include "game/home/profile/PanelMyPageScrollContent.h"
#include "game/home/shop/PriceTag.h"
#include "game/content/ButtonBase.h"

namespace game {

namespace {

using engine::Vec2;

// The change-icon button is centred at 448 and is 88 high, so it ends at 492 and leaves 16 of card
// below it. The statistics card and the watch row are placed from this height and move with it,
// but the rows inside the card have fixed positions and do not.
constexpr float kCardHeight = 508;     // the icon, name and level card
constexpr float kCarouselHeight = 240;
constexpr float kIconSize = 170;
// Leaves 50 between two neighbouring icons at full size (220 - 170). The carousel gets it as
// contentSizeWidth.
constexpr float kIconGap = 220;        // from one icon's centre to the next
constexpr float kStatRow = 56;

// A rectangle at a distance `top` below the content's top edge, centred across.
engine::UiRect* Row(engine::UiRect* parent, const std::string& name, float top, Vec2 size) {
    engine::UiRect* r = engine::UiRect::Create(name, parent);
    // The pivot is the middle, so `top` is measured to the rectangle's centre and not to its upper
    // edge: a top of 296 with a height of 80 covers 256 to 336.
    r->Place({0.5f, 1}, {0.5f, 0.5f}, {0, -top}, size);
    return r;
}

// Makes a rounded background as wide as its parent. Here `top` is the upper edge, unlike in Row: a
// top of 528 and a height of 420 cover 528 to 948. It takes no presses, so it cannot block what
// lies around it.
engine::Image* Card(engine::UiRect* parent, const std::string& name, float top, float height) {
    engine::UiRect* r = engine::UiRect::Create(name, parent);
    r->SetAnchors({0, 1}, {1, 1});
    r->pivot = {0.5f, 1};
    r->SetOffsets({0, -top - height}, {0, -top});
    auto* img = r->gameObject()->Add<engine::Image>();
    engine::UiArt::MakeRounded(img, Palette::Panel, UiKit::kRadius, true);
    img->raycastTarget = false;
    return img;
}

std::shared_ptr<engine::Sprite> Ring(float diameter, float thickness) {
    return engine::UiArt::Ring(diameter, thickness);
}

// Builds the window for the icons, 8 to 248 below the content's top edge, and the strip of icons
// inside it. The mask cuts off icons that reach past the window. The carousel component sits on
// the window itself and gets its spacing, centre, strip and icons here; its text and buttons are
// filled in later by BuildIconButtons.
PanelMyPageScroll* BuildCarousel(engine::UiRect* content) {
    engine::UiRect* area = engine::UiRect::Create("IconScroll", content);
    area->SetAnchors({0, 1}, {1, 1});
    area->pivot = {0.5f, 1};
    area->SetOffsets({0, -8 - kCarouselHeight}, {0, -8});
    area->gameObject()->Add<engine::RectMask>();
    // An invisible image that catches presses over the whole window, gaps between icons included.
    // The ring, icons and frames have raycastTarget off, so a press lands on this object, where
    // the carousel's pointer handlers are.
    auto* catcher = area->gameObject()->Add<engine::Image>();
    catcher->color = {0, 0, 0, 0};
    catcher->raycastTarget = true;
    auto* scroll = area->gameObject()->Add<PanelMyPageScroll>();
    scroll->contentSizeWidth = kIconGap;

    // Created before the strip, so the icons are drawn over this ring.
    engine::UiRect* centre = engine::UiRect::Create("CenterFrame", area);
    centre->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kIconSize + 44, kIconSize + 44});
    auto* ring = centre->gameObject()->Add<engine::Image>();
    ring->sprite = Ring(kIconSize + 44, 6);
    ring->color = Palette::PanelLight;
    ring->raycastTarget = false;
    // The 214-wide ring shows at about 182, just outside a full-size icon of 170.
    centre->transform()->SetLocalScale(0.85f);
    scroll->centerTransform = centre->transform();

    engine::UiRect* strip = engine::UiRect::Create("Strip", area);
    strip->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kIconSize, kIconSize});
    scroll->contentTransform = strip;

    // The loop below asks for the pictures by name, so the names are registered first.
    ProfileIcons::RegisterSprites();
    const auto& icons = ProfileIcons::All();
    // Table order is kept: the icon at position i in the table is also at position i in
    // `contents`, with that entry's cost and currency. The loop gives the icons no positions of
    // their own along the strip; the carousel has the spacing for that.
    for (int i = 0; i < ProfileIcons::Count(); ++i) {
        engine::Image* icon = UiKit::Icon(strip, ProfileIcons::SpriteName(i), {kIconSize, kIconSize},
                                          "Icon" + std::to_string(i));
        icon->raycastTarget = false;
        // The first child is the highlight frame of the chosen icon.
        engine::UiRect* frame = engine::UiRect::Create("SelectFrame", icon->rect());
        // At 194 wide the frame reaches 12 past the icon on each side. It must stay the icon's
        // first child, because InIt takes child 0 as the frame.
        frame->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kIconSize + 24, kIconSize + 24});
        auto* f = frame->gameObject()->Add<engine::Image>();
        f->sprite = Ring(kIconSize + 24, 8);
        f->color = Palette::Accent;
        f->raycastTarget = false;
        // Hidden until the icon is chosen in change mode.
        frame->gameObject()->SetActive(false);
        auto* c = icon->gameObject()->Add<PanelMyPageScrollContent>();
        c->costType = icons[static_cast<size_t>(i)].costType;
        c->cost = icons[static_cast<size_t>(i)].cost;
        scroll->contents.emplace_back(c);
    }
    return scroll;
}

// A button with a currency picture before its price.
ButtonBase* PriceButton(engine::UiRect* parent, const std::string& name, const std::string& sprite,
                        engine::Text** price) {
    // The caption is empty because the picture and price take its place. Measured from the
    // button's centre, the picture covers -92 to -36 and the price box runs from -22 to 158,
    // inside the button's half width of 170.
    ButtonBase* b = UiKit::Button(parent, "", ButtonStyle::Primary, {340, 96}, name);
    engine::Image* pic = UiKit::Icon(b->rect(), sprite, {56, 56}, "Picture");
    pic->rect()->SetAnchoredPosition({-64, 0});
    pic->raycastTarget = false;
    *price = UiKit::Label(b->rect(), "0", UiKit::kButtonText, Palette::TextDark, true,
                          engine::Text::Align::MiddleLeft, "TextCost");
    (*price)->rect()->Place({0.5f, 0.5f}, {0, 0.5f}, {-22, 0}, {180, 80});
    (*price)->raycastTarget = false;
    // Bound only after the price label exists. The tag goes on the button's own object, which is
    // where BuildIconButtons looks for it with Get.
    b->gameObject()->Add<PriceTag>()->Bind(*price, b->rect()->gameObject()->Get<engine::Image>());
    return b;
}

// Builds the change-mode controls over the same part of the card as the name and level rows of
// BuildInfo. It needs the finished carousel, since the name label, buttons and price tags are
// stored in it for later updates.
void BuildIconButtons(engine::UiRect* content, PanelMyPage* page, PanelMyPageScroll* scroll) {
    engine::UiRect* group = engine::UiRect::Create("IconButtons", content);
    group->Stretch();
    page->iconButtons = group->transform();
    engine::Text* iconName = UiKit::Label(Row(group, "IconName", 290, {600, 56}), "", UiKit::kButtonText,
                                          Palette::TextPrimary, true, engine::Text::Align::MiddleCenter, "TextIconName");
    iconName->raycastTarget = false;
    scroll->textIconName = iconName;
    // A shared spot for the five buttons below. They have the same size and cover each other, so
    // they are meant to be shown one at a time.
    engine::UiRect* place = Row(group, "Buttons", 378, {340, 96});
    engine::Text* hint = UiKit::Label(Row(group, "Hint", 458, {600, 44}), "Swipe or tap a side icon to see more", UiKit::kSmall,
                                      Palette::TextSecondary, false, engine::Text::Align::MiddleCenter, "TextHint");
    hint->raycastTarget = false;
    engine::Ref<PanelMyPageScroll> ref = scroll;
    auto select = [ref] {
        if (PanelMyPageScroll* s = ref.Get()) s->Click_Select();
    };
    // One handler serves the coin, gem and AD buttons. It does not say which was pressed, so
    // Click_Buy has to find the kind of purchase from the carousel's own state.
    auto buy = [ref] {
        if (PanelMyPageScroll* s = ref.Get()) s->Click_Buy();
    };

    ButtonBase* btnSelect = UiKit::Button(place, "Select", ButtonStyle::Primary, {340, 96}, "ButtonSelect");
    btnSelect->onClick.AddListener(select);
    scroll->btnSelect = btnSelect->gameObject();

    ButtonBase* btnSelected = UiKit::Button(place, "In use", ButtonStyle::Secondary, {340, 96}, "ButtonSelected");
    // This button only tells that the icon is in use, so it has no click listener.
    btnSelected->interactable = false;
    scroll->btnSelected = btnSelected->gameObject();

    engine::Text* coinCost = nullptr;
    ButtonBase* btnCoin = PriceButton(place, "ButtonBuyCoin", UiKit::kSpriteCoin, &coinCost);
    btnCoin->onClick.AddListener(buy);
    scroll->btnBuyCoin = btnCoin->gameObject();
    scroll->textCostCoin = coinCost;
    scroll->priceCoin = btnCoin->gameObject()->Get<PriceTag>();

    engine::Text* gemCost = nullptr;
    ButtonBase* btnGem = PriceButton(place, "ButtonBuyGem", UiKit::kSpriteGem, &gemCost);
    btnGem->onClick.AddListener(buy);
    scroll->btnBuyGem = btnGem->gameObject();
    scroll->textCostGem = gemCost;
    scroll->priceGem = btnGem->gameObject()->Get<PriceTag>();

    ButtonBase* btnAds = UiKit::Button(place, "AD", ButtonStyle::Secondary, {340, 96}, "ButtonBuyAds");
    engine::Text* adsText = UiKit::Label(btnAds->rect(), "", UiKit::kSmall, Palette::TextSecondary, false,
                                         engine::Text::Align::LowerCenter, "TextAds");
    adsText->raycastTarget = false;
    btnAds->onClick.AddListener(buy);
    scroll->btnBuyAds = btnAds->gameObject();
    scroll->textAds = adsText;

    // All five start hidden, so none shows before the carousel has picked one for the centred
    // icon.
    for (ButtonBase* b : {btnSelect, btnSelected, btnCoin, btnGem, btnAds}) b->gameObject()->SetActive(false);
    // Scaled to nothing rather than made inactive: the group stays active but takes no room over
    // the profile rows until the scale is raised through page->iconButtons.
    group->transform()->SetLocalScale(0.f);
}

// Adds one line to the statistics card and returns its value label for the page to fill. Rows are
// 56 high and start 14 below the card's edge, so row 0 covers 14 to 70 and row 6 covers 350 to
// 406. The label stands at the left and the value at the right, both 28 in from the card's sides.
engine::Text* StatRow(engine::UiRect* card, int index, const std::string& label, const std::string& name) {
    engine::UiRect* row = engine::UiRect::Create("Stat " + label, card);
    row->SetAnchors({0, 1}, {1, 1});
    row->pivot = {0.5f, 1};
    const float top = 14 + kStatRow * static_cast<float>(index);
    row->SetOffsets({28, -top - kStatRow}, {-28, -top});
    engine::Text* l = UiKit::Label(row, label, UiKit::kBody, Palette::TextSecondary, false,
                                   engine::Text::Align::MiddleLeft, "Label");
    l->raycastTarget = false;
    engine::Text* v = UiKit::Label(row, "0", UiKit::kHud, Palette::TextPrimary, true,
                                   engine::Text::Align::MiddleRight, name);
    v->raycastTarget = false;
    // The thin line lies on a row's upper edge, so the first row goes without one and lines appear
    // only between rows.
    if (index > 0) {
        engine::Image* rule = engine::UiFactory::Box(row, "Rule", Palette::PanelLight, {10, 2});
        rule->rect()->SetAnchors({0, 1}, {1, 1});
        rule->rect()->SetOffsets({0, -2}, {0, 0});
        rule->raycastTarget = false;
    }
    return v;
}

// "Last run [Watch]   Best run [Watch]" across the content, its top edge at `top`.
void BuildWatchRow(engine::UiRect* info, PanelMyPage* page, float top) {
    // Row wants a centre, so half the height is added to the top edge given here.
    engine::UiRect* row = Row(info, "WatchRow", top + UiKit::kButtonHeight / 2, {672, UiKit::kButtonHeight});
    engine::Ref<PanelMyPage> ref = page;
    // Each half is 324 wide and centred 172 from the middle, so the two cover -334 to -10 and 10
    // to 334 with a gap of 20. Inside a half the caption ends at 148 and the button starts at 156.
    auto half = [&](const std::string& caption, const std::string& name, float x, bool best) {
        engine::UiRect* h = engine::UiRect::Create(name + "Group", row);
        h->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {324, UiKit::kButtonHeight});
        engine::Text* label = UiKit::Label(h, caption, UiKit::kBody, Palette::TextSecondary, false,
                                           engine::Text::Align::MiddleLeft, "Caption");
        label->rect()->Place({0, 0.5f}, {0, 0.5f}, {8, 0}, {140, 60});
        label->raycastTarget = false;
        ButtonBase* b = UiKit::Button(h, "Watch", ButtonStyle::Secondary, {168, UiKit::kButtonHeight}, name);
        b->rect()->Place({1, 0.5f}, {1, 0.5f}, {0, 0}, {168, UiKit::kButtonHeight});
        // This listener outlives the function, so it copies `ref` and `best`; the enclosing lambda
        // may capture by reference because it is used only within this call.
        b->onClick.AddListener([ref, best] {
            if (PanelMyPage* p = ref.Get()) p->Click_Watch(best);
        });
        return b->gameObject();
    };
    page->buttonWatchLast = half("Last run", "ButtonWatchLast", -172, false);
    page->buttonWatchBest = half("Best run", "ButtonWatchBest", 172, true);
}

// Builds what the card shows outside change mode, together with the statistics and watch rows. All
// of it hangs under one canvas group, which lets the page treat these parts as one.
void BuildInfo(engine::UiRect* content, PanelMyPage* page) {
    engine::UiRect* info = engine::UiRect::Create("MyInfoGroup", content);
    info->Stretch();
    page->myInfoGroup = info->gameObject()->Add<engine::CanvasGroup>();
    engine::Ref<PanelMyPage> ref = page;

    ButtonBase* change = UiKit::Button(Row(info, "ChangeIconRow", 448, {300, 88}), "Change icon",
                                       ButtonStyle::Secondary, {300, 88}, "ButtonChangeIcon");
    change->onClick.AddListener([ref] {
        if (PanelMyPage* p = ref.Get()) p->Click_ChangeIcon();
    });

    // The nickname is a button: a tap opens an editor.
    engine::UiRect* nameRow = Row(info, "ButtonName", 296, {480, 80});
    auto* nameButton = nameRow->gameObject()->Add<ButtonBase>();
    // A pill that reads as a field: the name, and a pencil at its end.
    auto* nameHit = nameRow->gameObject()->Add<engine::Image>();
    // A radius of 40 on a height of 80 makes the ends full half circles.
    engine::UiArt::MakeRounded(nameHit, Palette::PanelLight, 40, false);
    nameButton->targetGraphic = nameHit;
    // The pill keeps its colour, as the button applies no state change to its graphic.
    nameButton->transition = engine::Selectable::Transition::None;
    nameButton->onClick.AddListener([ref] {
        if (PanelMyPage* p = ref.Get()) p->Click_Name();
    });
    engine::Text* name = UiKit::Label(nameRow, "", UiKit::kTitle * 0.8f, Palette::TextPrimary, true,
                                      engine::Text::Align::MiddleCenter, "TextName");
    // The box is shifted 12 to the left to make room for the pencil: it ends 168 right of the
    // centre, and the pencil starts at 174. Long names stay on one line and are fitted to the box.
    name->rect()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {-12, 0}, {360, 80});
    name->SetWrap(false);
    name->SetFit(UiKit::kSmall);
    name->raycastTarget = false;
    page->textName = name;
    engine::UiRect* pencil = engine::UiRect::Create("Pencil", nameRow);
    pencil->Place({1, 0.5f}, {1, 0.5f}, {-22, 0}, {44, 44});
    auto* pencilImg = pencil->gameObject()->Add<engine::Image>();
    // Static, so the sprite is made on the first build and shared by later ones.
    static const auto pencilSprite = IconArt::Pencil();
    pencilImg->sprite = pencilSprite;
    pencilImg->color = Palette::TextSecondary;
    pencilImg->preserveAspect = true;
    pencilImg->raycastTarget = false;

    // Level chip and experience bar.
    engine::UiRect* levelRow = Row(info, "LevelRow", 370, {480, 56});
    engine::Image* chip = UiKit::Panel(levelRow, {120, 52}, "LevelChip", Palette::Accent);
    // The chip takes the left 120 of the 480-wide row and the bar the right 340, which leaves 20
    // between them.
    chip->rect()->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {120, 52});
    chip->raycastTarget = false;
    engine::Text* lv = UiKit::Label(chip->rect(), "LV", UiKit::kSmall, Palette::TextDark, true,
                                    engine::Text::Align::MiddleLeft, "LabelLv");
    lv->rect()->Place({0, 0.5f}, {0, 0.5f}, {14, 0}, {40, 52});
    engine::Text* level = UiKit::Label(chip->rect(), "1", UiKit::kHud, Palette::TextDark, true,
                                       engine::Text::Align::MiddleRight, "TextLevel");
    level->rect()->Place({1, 0.5f}, {1, 0.5f}, {-14, 0}, {70, 52});
    page->textLevel = level;
    engine::Slider* bar = UiKit::Bar(levelRow, "SliderExpBar", {340, 24}, Palette::ExpTrack);
    bar->rect()->Place({1, 0.5f}, {1, 0.5f}, {0, 0}, {340, 24});
    page->sliderExpBar = bar;

    // Statistics.
    engine::Image* stats = Card(info, "StatsCard", kCardHeight + 20, 7 * kStatRow + 28);
    engine::UiRect* s = stats->rect();
    page->textBestScore = StatRow(s, 0, "Best score", "TextBestScore");
    page->textTurn = StatRow(s, 1, "Best turn", "TextTurn");
    page->textCountPlay = StatRow(s, 2, "Runs played", "TextCountPlay");
    page->textCountBreakBricks = StatRow(s, 3, "Bricks broken", "TextCountBreakBricks");
    page->textCountAllClear = StatRow(s, 4, "All clears", "TextCountAllClear");
    page->textCountLuckyBonus = StatRow(s, 5, "Lucky bonuses", "TextCountLuckyBonus");
    page->textCountHighestCombo = StatRow(s, 6, "Highest combo", "TextCountHighestCombo");

    // The same sum as the statistics card's lower edge, 528 + 420 = 948, plus a gap of 12, so the
    // row starts at 960.
    BuildWatchRow(info, page, kCardHeight + 20 + 7 * kStatRow + 28 + 12);
}

}  // namespace

// Builds the whole page under `parent` and returns its component. The carousel comes before the
// icon buttons, which store their parts in it, and the page and the carousel are given references
// to each other.
PanelMyPage* BuildPanelMyPage(engine::UiRect* parent) {
    PanelFrame f = PanelFrame::Build(parent, "PanelMyPage", "Profile");
    auto* page = f.root->gameObject()->Add<PanelMyPage>();
    page->canvasGroup = f.group;
    engine::Ref<PanelMyPage> ref = page;
    f.close->onClick.AddListener([ref] {
        if (ref) ref->Close();
    });

    // Made first, so that the carousel, name and level are drawn on top of it.
    Card(f.content, "ProfileCard", 0, kCardHeight);
    PanelMyPageScroll* scroll = BuildCarousel(f.content);
    scroll->page = page;
    page->panelMyPageScroll = scroll;
    BuildInfo(f.content, page);
    BuildIconButtons(f.content, page, scroll);
    // The page is handed back hidden; it shows once its root object is made active.
    f.root->gameObject()->SetActive(false);
    return page;
}

}  // namespace game
