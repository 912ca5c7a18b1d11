// The splash scene "0_Splash": the game's wordmark on the background, nothing else.
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/content/LogoArt.h"
#include "game/content/UiKit.h"
#include "game/data/Data.h"
#include "game/scenes/CtrSplash.h"

namespace game {

namespace {

// Builds the scene in order of need: the camera, the canvas and logo, and last the controller,
// which takes the logo as its reference.
void BuildSplashScene() {
    auto* camGo = engine::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->Add<engine::Camera>();
    cam->background = Palette::BackgroundTop;
    cam->backgroundBottom = Palette::BackgroundBottom;

    // Registered before the icon below asks for one of these sprites by name.
    LogoArt::RegisterSprites();
    engine::Canvas* canvas = UiKit::Canvas("Canvas");
    engine::UiRect* root = canvas->rootRect();
    engine::Image* logo = UiKit::Icon(root, LogoArt::kSpriteWordmark, {560, 150}, "ImageLogo");
    // Fits the wordmark inside its 560 by 150 box without stretching it.
    logo->preserveAspect = true;
    // The logo is only a picture, so it must not catch pointer input.
    logo->raycastTarget = false;

    auto* ctr = engine::GameObject::Create("CtrSplash");
    ctr->SetActive(false);  // wakes with its reference in place
    ctr->Add<CtrSplash>()->imageLogo = logo;
    ctr->SetActive(true);
}

}  // namespace

// Passes the builder itself, uncalled, under the scene's name.
void RegisterSplashScene() { engine::Scenes::Register(Data::scene_splash, BuildSplashScene); }

}  // namespace game
