// The title scene "1_Title": the title picture under the wordmark, and the scene's own
// loading indicator spinning in the lower part of the screen.
#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/content/LogoArt.h"
#include "game/content/UiKit.h"
#include "game/data/Data.h"
#include "game/scenes/CtrTitle.h"
#include "game/scenes/LoadingAnim.h"

namespace game {

namespace {

// Builds the spinner in a hidden holder with a label beside it, and returns the component that is
// given both the holder's group and the spinner.
LoadingAnim* BuildLoading(engine::UiRect* root) {
    engine::UiRect* holder = engine::UiRect::Create("Loading", root);
    holder->Place({0.5f, 0}, {0.5f, 0}, {0, 150}, {120, 120});
    auto* group = holder->gameObject()->Add<engine::CanvasGroup>();
    group->alpha = 0;
    // The holder must not block input to whatever lies under its 120 by 120 area.
    group->blocksRaycasts = false;
    engine::Image* spinner = UiKit::Icon(holder, UiKit::kSpriteSpinner, {96, 96}, "Spinner", Palette::Accent);
    spinner->raycastTarget = false;
    // A child of the root rather than of the holder, so the label shows even while the holder is
    // inactive.
    engine::Text* label = UiKit::Label(root, "LOADING", UiKit::kSmall, Palette::TextSecondary, true,
                                       engine::Text::Align::MiddleCenter, "LabelLoading");
    label->rect()->Place({0.5f, 0}, {0.5f, 0}, {0, 96}, {300, 40});
    holder->gameObject()->SetActive(false);
    // Sits on the root's object, because on the holder it would be inactive along with it.
    auto* anim = root->gameObject()->Add<LoadingAnim>();
    anim->canvasGroupLoading = group;
    // The spinner's own transform, not the holder's, so turning it leaves the holder as placed.
    anim->loading = spinner->transform();
    return anim;
}

// Builds the scene from the camera up and creates the controller last, once the loading indicator
// it refers to exists.
void BuildTitleScene() {
    auto* camGo = engine::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->Add<engine::Camera>();
    cam->background = Palette::BackgroundTop;
    cam->backgroundBottom = Palette::BackgroundBottom;

    LogoArt::RegisterSprites();
    // RegisterScenesContent registers these sprites as well, so this call has to tolerate being
    // repeated.
    UiKit::RegisterSprites();
    engine::Canvas* canvas = UiKit::Canvas("Canvas");
    engine::UiRect* root = canvas->rootRect();

    engine::Image* picture = UiKit::Icon(root, LogoArt::kSpriteTitlePicture, {600, 550}, "ImageTitle");
    picture->rect()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {600, 550});
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    engine::Image* mark = UiKit::Icon(root, LogoArt::kSpriteWordmark, {520, 140}, "ImageWordmark");
    // Centred at 340 and 140 high, the wordmark spans 270 to 410; the picture, centred at -40 and
    // 550 high, ends at 235, so 35 remains between them.
    mark->rect()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 340}, {520, 140});
    mark->preserveAspect = true;
    mark->raycastTarget = false;

    LoadingAnim* loading = BuildLoading(root);

    auto* ctr = engine::GameObject::Create("CtrTitle");
    // Inactive until loadingAnim is assigned, so the controller wakes with it in place.
    ctr->SetActive(false);
    ctr->Add<CtrTitle>()->loadingAnim = loading;
    ctr->SetActive(true);
}

}  // namespace

void RegisterTitleScene() { engine::Scenes::Register(Data::scene_title, BuildTitleScene); }

}  // namespace game
