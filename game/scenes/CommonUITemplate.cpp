// The "CommonUI" template: the layer the play manager creates once and keeps. Two
// canvases: the coin and gem bar just above the scenes' own screens, and on top of
// everything the toast, the loading indicator and the fade. The InputDispatcher object
// is the layer's `eventSystem`: the one switch for all UI input in every scene.
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputDispatcher.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiArt.h"
#include "engine/ui/UiRect.h"
#include "game/content/UiKit.h"
#include "game/data/Data.h"
#include "game/scenes/CoinGem.h"
#include "game/scenes/GetItem.h"
#include "game/scenes/GetItemObject.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/SaveProblemNotice.h"

namespace game {

namespace {

using engine::Vec2;

constexpr float kGap = 48;  // between the two counters, room for the gem's icon

// One counter of the bar: a pill with the currency's icon at its left end.
engine::Text* BuildCounter(engine::UiRect* bar, const std::string& name, const std::string& sprite, float x,
                           engine::Transform** iconOut) {
    engine::Image* pill = UiKit::Panel(bar, {196, 60}, name, Palette::Panel);
    engine::UiRect* r = pill->rect();
    r->Place({0, 0.5f}, {0, 0.5f}, {x, 0}, {196, 60});
    engine::Image* icon = UiKit::Icon(r, sprite, {68, 68}, "Icon");
    icon->rect()->Place({0, 0.5f}, {0.5f, 0.5f}, {8, 0}, {68, 68});
    icon->raycastTarget = false;
    *iconOut = icon->transform();
    engine::Text* text = UiKit::Label(r, "0", UiKit::kHud, Palette::TextPrimary, true,
                                      engine::Text::Align::MiddleRight, "Text");
    text->rect()->Stretch({48, 0}, {20, 0});
    text->SetWrap(false);
    return text;
}

CoinGem* BuildCoinGem(engine::UiRect* root, engine::Transform** coinIcon, engine::Transform** gemIcon) {
    engine::UiRect* bar = engine::UiRect::Create("CoinGem", root);
    // Top right, inside the side margin; the home header takes the top left.
    bar->Place({1, 1}, {1, 1}, {-UiKit::kMargin, -UiKit::kMargin - 4}, {196 * 2 + kGap, 68});
    bar->gameObject()->Add<engine::CanvasGroup>();
    auto* coinGem = bar->gameObject()->Add<CoinGem>();
    coinGem->textCoin = BuildCounter(bar, "Coin", UiKit::kSpriteCoin, 0, coinIcon);
    coinGem->textGem = BuildCounter(bar, "Gem", UiKit::kSpriteGem, 196 + kGap, gemIcon);
    return coinGem;
}

// The reward burst: one full-screen rectangle over the bar's canvas carrying the player
// and both spawners; the icons appear a little below the middle of the screen and fly
// to the counters' icons.
GetItem* BuildGetItem(engine::UiRect* root, engine::Transform* coinIcon, engine::Transform* gemIcon) {
    engine::UiRect* r = engine::UiRect::Create("GetItem", root);
    r->Stretch();
    auto* getItem = r->gameObject()->Add<GetItem>();
    getItem->posCoin = coinIcon;
    getItem->posGem = gemIcon;
    auto spawner = [&](ItemGetType type, const char* templatePath) {
        auto* s = r->gameObject()->Add<GetItemObject>();
        s->itemGetType = type;
        s->pItem = engine::Assets::Template(templatePath);
        s->first = {0, -80};
        return s;
    };
    getItem->_itemCoin = spawner(ItemGetType::Coin, "UI/ItemCoin");
    getItem->_itemGem = spawner(ItemGetType::Gem, "UI/ItemGem");
    return getItem;
}

void BuildToast(engine::UiRect* root, CommonUI* ui) {
    // The toast's own rectangle hangs from the top edge: at y 0 its banner drops over the
    // top band (the bar, a HUD) for a moment; at y 200 all of it, shadow included, sits
    // above the screen.
    engine::UiRect* toast = engine::UiRect::Create("Toast", root);
    toast->Place({0.5f, 1}, {0.5f, 1}, {0, CommonUI::kToastHiddenY}, {UiKit::kPopupMaxWidth, 200});
    engine::Image* pill = UiKit::Panel(toast, {640, 104}, "ToastPanel", Palette::PanelLight);
    pill->rect()->Place({0.5f, 1}, {0.5f, 1}, {0, -20}, {640, 104});
    pill->raycastTarget = false;  // a message, not a control: touches go through
    engine::Text* text = UiKit::Label(pill->rect(), "", UiKit::kBody, Palette::TextPrimary, true,
                                      engine::Text::Align::MiddleCenter, "TextToast");
    text->rect()->Stretch({24, 8}, {24, 8});
    ui->toast = toast;
    ui->textToast = text;
}

void BuildLoading(engine::UiRect* root, CommonUI* ui) {
    engine::UiRect* holder = engine::UiRect::Create("Loading", root);
    holder->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {168, 168});
    auto* group = holder->gameObject()->Add<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    engine::Image* back = UiKit::Panel(holder, {168, 168}, "Back", Palette::Panel);
    back->raycastTarget = false;
    engine::Image* spinner = UiKit::Icon(back->rect(), UiKit::kSpriteSpinner, {104, 104}, "Spinner", Palette::Accent);
    spinner->raycastTarget = false;
    ui->canvasGroupLoading = group;
    ui->loading = spinner->transform();
}

void BuildFade(engine::UiRect* root, CommonUI* ui) {
    engine::UiRect* r = engine::UiRect::Create("Fade", root);
    r->Stretch({-200, -200}, {-200, -200});
    auto* img = r->gameObject()->Add<engine::Image>();
    img->color = Palette::Fade;  // opaque: the layer's first fade-in starts covered
    img->raycastTarget = true;            // nothing is pressed through a covered screen
    // Only the splash (the normal start) fades the screen in; a layer created in any
    // other scene (a test, a direct start into a scene) must not leave it covered.
    r->gameObject()->SetActive(engine::Scenes::Active().name == Data::scene_splash);
    ui->fade = img;
}

engine::GameObject* BuildCommonUI() {
    auto* root = engine::GameObject::Create("CommonUI");
    // Built inactive and switched on at the end, so the components wake up with every
    // reference in place, as a loaded template would.
    root->SetActive(false);
    auto* ui = root->Add<CommonUI>();
    root->Add<SaveProblemNotice>();

    engine::Canvas* barCanvas = UiKit::Canvas("CanvasBar", UiKit::kOrderCoinBar, root->transform());
    ui->canvasBar = barCanvas;
    engine::Transform* coinIcon = nullptr;
    engine::Transform* gemIcon = nullptr;
    ui->_CoinGem = BuildCoinGem(barCanvas->rootRect(), &coinIcon, &gemIcon);
    ui->_GetItem = BuildGetItem(barCanvas->rootRect(), coinIcon, gemIcon);

    engine::Canvas* canvas = UiKit::Canvas("Canvas", UiKit::kOrderCommon, root->transform());
    ui->canvas = canvas;
    engine::UiRect* top = canvas->rootRect();
    BuildToast(top, ui);
    BuildLoading(top, ui);
    BuildFade(top, ui);

    auto* events = engine::GameObject::Create("EventSystem", root->transform());
    events->Add<engine::InputDispatcher>();
    ui->eventSystem = events;

    root->SetActive(true);
    return root;
}

}  // namespace

void RegisterCommonUITemplate() { engine::Assets::AddTemplate("CommonUI", {"CommonUI", BuildCommonUI}); }

}  // namespace game
