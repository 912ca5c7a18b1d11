/*
 * Drives the overlay shared by all scenes: a toast, a full-screen fade and a loading indicator. If
 * the play manager asks for a fade, OnCreate covers the screen at once and OnStart uncovers it
 * over 0.25 s. New animations first kill the old ones on the same element, so two never pull it in
 * different directions.
 */
#include "game/scenes/CommonUI.h"

#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTweens.h"
#include "game/scenes/LoadingAnim.h"
#include "game/scenes/PlayManager.h"

namespace game {

void CommonUI::OnCreate() {
    PlayManager* pm = PlayManager::Instance();
    if (pm && pm->isFade) FadeOut(0);
    UIReset();
}

void CommonUI::OnStart() {
    PlayManager* pm = PlayManager::Instance();
    if (pm && pm->isFade) FadeIn(0.25f);
}

void CommonUI::SetToast(const std::string& info, float /*time*/) {
    engine::UiRect* rect = toast.Get();
    if (toastRoutine) {
        // The earlier toast's timer would otherwise slide the new one away too soon. Going back to
        // the hidden position lets the new toast slide in from the top again.
        StopRoutine(toastRoutine);
        if (rect) {
            engine::tween::Kill(rect);
            engine::tween::Kill(rect->transform());
            rect->SetAnchoredPositionY(kToastHiddenY);
        }
    }
    if (engine::Text* t = textToast.Get()) t->SetText(info);
    engine::Trace::Event("toast", {{"text", info}});
    // Runs on real time, like the wait in ToastCo, so a toast comes and goes even when game time
    // is slowed or stopped.
    if (rect) engine::tween::AnchorPosY(rect, kToastShownY, 0.2f).SetEase(engine::Ease::OutBack).RealTime();
    toastRoutine = StartRoutine(ToastCo());
}

engine::Routine CommonUI::ToastCo() {
    co_await engine::RealSeconds(1.5);
    if (engine::UiRect* rect = toast.Get())
        engine::tween::AnchorPosY(rect, kToastHiddenY, 0.25f).SetEase(engine::Ease::OutCubic).RealTime();
}

void CommonUI::FadeOut(float time) {
    engine::Image* img = fade.Get();
    if (!img) return;
    img->gameObject()->SetActive(true);
    engine::tween::Kill(img);
    if (time <= 0) {
        img->SetAlpha(1);  // "at once" means this frame's draw already shows it
        return;
    }
    engine::tween::Fade(img, 1.f, time).SetEase(engine::Ease::OutCubic);
}

void CommonUI::FadeIn(float time) {
    engine::Image* img = fade.Get();
    if (!img) return;
    // A fade-out still in progress would fight this one over the same alpha.
    engine::tween::Kill(img);
    engine::Ref<engine::Image> ref = img;
    engine::tween::Fade(img, 0.f, time).SetEase(engine::Ease::OutCubic).OnComplete([ref] {
        // A fully clear image is switched off as well, which is why FadeOut has to activate it
        // again first.
        if (engine::Image* i = ref.Get()) i->gameObject()->SetActive(false);
    });
}

void CommonUI::Loading(bool value) { LoadingAnim::Apply(canvasGroupLoading.Get(), loading.Get(), value); }

void CommonUI::UIReset() {
    if (engine::UiRect* rect = toast.Get()) {
        engine::tween::Kill(rect);
        rect->SetAnchoredPositionY(kToastHiddenY);
    }
    if (engine::CanvasGroup* group = canvasGroupLoading.Get()) {
        engine::tween::Kill(group);
        group->alpha = 0;
        if (engine::Transform* t = loading.Get()) engine::tween::Kill(t);
        group->gameObject()->SetActive(false);
    }
}

// The canvases live on across scene loads while each scene brings its own camera, so this has to
// be called again for every new scene.
void CommonUI::AttachToSceneCamera() {
    engine::Camera* cam = engine::Camera::main();
    if (engine::Canvas* c = canvas.Get()) c->camera = cam;
    if (engine::Canvas* c = canvasBar.Get()) c->camera = cam;
}

}  // namespace game
