// The home scene "2_Home": the hub between runs. From back to front on the scene's canvas:
// the home group (player header, settings button, title mark, best score, Play, the row of
// four hub buttons), the start panel, the four home panels, and the settings sheet with its
// dimmer and input blocker. The buy popup has a canvas of its own above the coin bar.
// The game-services controller is placed here once per run and then survives scene loads.
#include <functional>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiArt.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiRect.h"
#include "game/content/HomeArt.h"
#include "game/content/LogoArt.h"
#include "game/content/ProfileIcons.h"
#include "game/content/UiKit.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Utility.h"
#include "game/home/hub/CtrHome.h"
#include "game/home/hub/HomeSettings.h"
#include "game/home/hub/MyInfo.h"
#include "game/home/skins/PanelBallSkin.h"
#include "game/home/profile/PanelMyPage.h"
#include "game/home/profile/PanelMyPageScroll.h"
#include "game/home/ranking/PanelRanking.h"
#include "game/home/shop/PanelShop.h"
#include "game/home/hub/PanelStart.h"
#include "game/home/shop/PopupBuy.h"
#include "game/services/PlayGamesController.h"
#include "game/replay/ReplayWatch.h"
#include "game/scenes/PlayManager.h"
#include "game/services/ScoreServer.h"
#include "game/services/ScoreService.h"

namespace game {

namespace {

using engine::Vec2;

// Top left: avatar with the level on a badge and the experience bar beside it, level with
// the coin and gem bar of the common layer; the nickname on a line of its own under them,
// wide enough for the longest name the editor takes, ending short of the settings button.
MyInfo* BuildHeader(engine::UiRect* home) {
    engine::UiRect* header = engine::UiRect::Create("MyInfo", home);
    header->Place({0, 1}, {0, 1}, {UiKit::kMargin, -UiKit::kMargin}, {560, 148});
    auto* group = header->gameObject()->Add<engine::CanvasGroup>();

    engine::Image* avatar = UiKit::Icon(header, HomeArt::kSpriteAvatar, {88, 88}, "ImageIcon");
    avatar->rect()->Place({0, 1}, {0, 1}, {0, 0}, {88, 88});
    avatar->preserveAspect = true;
    avatar->raycastTarget = false;
    engine::Image* badge = UiKit::Panel(avatar->rect(), {48, 32}, "LevelBadge", Palette::Accent);
    badge->rect()->Place({0.5f, 0}, {0.5f, 0.5f}, {0, 2}, {48, 32});
    badge->raycastTarget = false;
    engine::Text* lv = UiKit::Label(badge->rect(), "1", UiKit::kSmall, Palette::TextDark, true,
                                    engine::Text::Align::MiddleCenter, "TextLv");

    // Between the avatar and the coin counter's icon, which stands out past its pill.
    engine::Slider* exp = UiKit::Bar(header, "Slider", {96, 14}, Palette::PanelLight);
    exp->rect()->Place({0, 1}, {0, 0.5f}, {104, -44}, {96, 14});

    engine::Text* name = UiKit::Label(header, "", 26, Palette::TextPrimary, true, engine::Text::Align::MiddleLeft,
                                      "TextName");
    name->rect()->Place({0, 0}, {0, 0}, {4, 0}, {548, 40});
    name->SetWrap(false);
    name->SetFit(UiKit::kSmall);

    auto* info = header->gameObject()->Add<MyInfo>();
    info->imageIcon = avatar;
    info->textName = name;
    info->textLv = lv;
    info->slider = exp;
    info->canvasGroup = group;
    return info;
}

// One of the four equal hub buttons: a card with an icon and a short label.
ButtonBase* HubButton(engine::UiRect* row, const std::string& name, const std::string& icon, const std::string& label,
                      float x) {
    engine::UiRect* r = engine::UiRect::Create(name, row);
    r->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {150, 150});
    auto* img = r->gameObject()->Add<engine::Image>();
    engine::UiArt::MakeRounded(img, Palette::Panel, UiKit::kRadius, true);
    auto* button = r->gameObject()->Add<ButtonBase>();
    button->targetGraphic = img;
    engine::Image* pic = UiKit::Icon(r, icon, {72, 72}, "Icon");
    pic->rect()->SetAnchoredPosition({0, 18});
    pic->raycastTarget = false;
    engine::Text* text = UiKit::Label(r, label, UiKit::kSmall, Palette::TextSecondary, true,
                                      engine::Text::Align::MiddleCenter, "Label");
    text->rect()->Place({0.5f, 0}, {0.5f, 0}, {0, 12}, {140, 32});
    return button;
}

template <class F>
void OnClick(ButtonBase* b, engine::Ref<CtrHome> home, F f) {
    b->onClick.AddListener([home, f] {
        if (CtrHome* h = home.Get()) f(h);
    });
}

engine::UiRect* BuildHomeGroup(engine::UiRect* root, CtrHome* ctr) {
    engine::UiRect* home = UiKit::Group(root, "Home");
    ctr->canvasGroupHome = home->gameObject()->Add<engine::CanvasGroup>();
    engine::Ref<CtrHome> ref = ctr;

    ctr->_MyInfo = BuildHeader(home);

    // Under the coin and gem bar, in the top right corner.
    const float side = UiKit::kButtonHeight;
    ButtonBase* settings = UiKit::IconButton(home, HomeArt::kSpriteSettings, {side, side}, "ButtonSettings");
    settings->rect()->Place({1, 1}, {1, 1}, {-UiKit::kMargin, -108}, {side, side});
    OnClick(settings, ref, [](CtrHome* h) { h->Click_Settings(); });

    // The title mark in the upper third, the best score under it.
    engine::Image* mark = UiKit::Icon(home, LogoArt::kSpriteWordmark, {520, 140}, "TitleMark");
    mark->rect()->Place({0.5f, 0.74f}, {0.5f, 0.5f}, {0, 0}, {520, 140});
    mark->preserveAspect = true;
    mark->raycastTarget = false;
    engine::Image* best = UiKit::Panel(home, {300, 60}, "Best", Palette::Panel);
    best->rect()->Place({0.5f, 0.74f}, {0.5f, 0.5f}, {0, -120}, {300, 60});
    best->raycastTarget = false;
    engine::Image* star = UiKit::Icon(best->rect(), UiKit::kSpriteStar, {32, 32}, "IconBest", Palette::Accent);
    star->rect()->SetAnchoredPosition({-118, 0});
    star->raycastTarget = false;
    engine::Text* bestText = UiKit::Label(best->rect(), "BEST " + Utility::ChangeThousandsSeparator(GameData::BestScore()),
                                          UiKit::kBody, Palette::TextSecondary, true, engine::Text::Align::MiddleCenter,
                                          "TextBest");
    bestText->rect()->Stretch({40, 0}, {12, 0});

    ButtonBase* play = UiKit::Button(home, "PLAY", ButtonStyle::Primary, {440, 140}, "ButtonPlay");
    play->rect()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -110}, {440, 140});
    if (engine::Transform* label = play->transform()->Find("Label")) {
        auto* t = label->gameObject()->Get<engine::Text>();
        t->SetFontSize(UiKit::kTitle);
        t->rect()->Stretch({60, 0}, {0, 0});
    }
    engine::Image* playIcon = UiKit::Icon(play->rect(), UiKit::kSpritePlay, {60, 60}, "IconPlay", Palette::TextDark);
    playIcon->rect()->SetAnchoredPosition({-120, 0});
    playIcon->raycastTarget = false;
    OnClick(play, ref, [](CtrHome* h) { h->ClickPlay(); });

    engine::UiRect* row = engine::UiRect::Create("HubButtons", home);
    row->Place({0.5f, 0}, {0.5f, 0}, {0, 110}, {660, 150});
    OnClick(HubButton(row, "ButtonShop", HomeArt::kSpriteShop, "Shop", -255), ref, [](CtrHome* h) { h->Click_Shop(); });
    OnClick(HubButton(row, "ButtonBall", HomeArt::kSpriteSkins, "Skins", -85), ref, [](CtrHome* h) { h->Click_Ball(); });
    OnClick(HubButton(row, "ButtonMyPage", HomeArt::kSpriteProfile, "Profile", 85), ref,
            [](CtrHome* h) { h->Click_MyPage(); });
    OnClick(HubButton(row, "ButtonRanking", HomeArt::kSpriteRanking, "Ranking", 255), ref,
            [](CtrHome* h) { h->Click_Ranking(); });
    return home;
}

void BuildHomeScene(const std::function<void()>& afterBuild) {
    auto* camGo = engine::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->Add<engine::Camera>();
    cam->background = Palette::BackgroundTop;
    cam->backgroundBottom = Palette::BackgroundBottom;

    UiKit::RegisterSprites();
    LogoArt::RegisterSprites();
    HomeArt::RegisterSprites();

    auto* ctrGo = engine::GameObject::Create("CtrHome");
    ctrGo->SetActive(false);  // wakes with every reference in place
    auto* ctr = ctrGo->Add<CtrHome>();
    ctr->defaultAvatar = engine::Assets::Sprite(HomeArt::kSpriteAvatar);

    engine::Canvas* canvas = UiKit::Canvas("Canvas");
    canvas->gameObject()->SetActive(false);
    engine::UiRect* root = canvas->rootRect();
    BuildHomeGroup(root, ctr);
    ctr->panelStart = BuildPanelStart(root);
    ctr->panelShop = BuildPanelShop(root);
    ctr->panelBallSkin = BuildPanelBallSkin(root);
    ctr->panelMyPage = BuildPanelMyPage(root);
    ctr->panelRanking = BuildPanelRanking(root);
    ctr->panelRanking->servicesAddress = ScoreServer::Address();
    if (PlayManager* pm = PlayManager::Instance()) {
        ReplayWatch* watch = pm->Watch();
        ctr->watch = watch;
        ctr->panelMyPage->watch = watch;
        ctr->panelRanking->watch = watch;
    }
    BuildHomeSettings(root, ctr);

    engine::Canvas* popups = UiKit::Canvas("CanvasPopup", UiKit::kOrderPopup);
    popups->gameObject()->SetActive(false);
    ctr->_PopupBuy = BuildPopupBuy(popups->rootRect());
    ctr->_PopupBuy->spriteIcon = ProfileIcons::Sprites();
    ctr->panelMyPage->panelMyPageScroll->popupBuy = ctr->_PopupBuy;

    canvas->gameObject()->SetActive(true);
    popups->gameObject()->SetActive(true);
    ctrGo->SetActive(true);

    // Once per run: a later visit finds the one that survived the scene loads.
    // The score-service client rides on the same object, so it also lives for the whole run.
    if (!engine::Find<PlayGamesController>()) {
        engine::GameObject* services = engine::GameObject::Create("PlayGamesController");
        services->Add<PlayGamesController>();
        services->Add<ScoreService>();
    }
    if (afterBuild) afterBuild();
}

}  // namespace

void RegisterHomeScene(std::function<void()> afterBuild) {
    engine::Scenes::Register(Data::scene_home, [afterBuild] { BuildHomeScene(afterBuild); });
}

}  // namespace game
