/*
 * Shows the all-clear and lucky banners and adds their bonuses to the turn score of CtrGame.
 * AllClear and Lucky raise a flag, switch the banner on and start a routine; the routine scores,
 * plays the animation, grows in and fades a label or picture with tweens, and after a fixed wait
 * restores the hidden state for the next showing. The two meet in isLucky: the all-clear routine
 * holds back its score and animation until the lucky routine has cleared it.
 */
#include "game/play/ui/ComboEffectText.h"

#include "engine/core/Trace.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleBurst.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SkeletonBanner.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTweens.h"
#include "game/content/Palette.h"
#include "game/data/Utility.h"
#include "game/play/CtrGame.h"
#include "game/play/ui/CtrUI.h"
#include "game/play/ui/TiltCamera.h"
#include "game/scenes/PlayManager.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

void PlayEffect(const std::string& name) {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(name, 1);
}

// Growth is tweened on the parent and fading on the text itself, so each tween can be killed
// without touching the other. Null when there is no text.
engine::Transform* TextParent(engine::Text* t) { return t ? t->transform()->parent() : nullptr; }

}  // namespace

void ComboEffectText::OnCreate() {
    // The burst is a world effect: it lives beside the HUD, not inside it, and is moved
    // behind the lucky banner each time it plays.
    if (!fxShot) {
        auto* go = engine::GameObject::Create("FxShot");
        auto* fx = go->Add<engine::ParticleBurst>();
        fx->playOnEnable = false;
        fx->count = 70;
        fx->lifetimeMin = 0.7f;
        fx->lifetimeMax = 1.3f;
        fx->speedMin = 3.5f;
        fx->speedMax = 8.f;
        fx->drag = 1.6f;
        fx->gravity = {0, -5.f};
        fx->startSize = 0.2f;
        fx->endSize = 0.06f;
        fx->startColor = Palette::Accent;
        fx->endColor = Palette::Coin.WithAlpha(0);
        fx->spinMin = -360;
        fx->spinMax = 360;
        fx->additive = true;
        // Above the combo pictures, which are drawn at 40 and 41.
        fx->sortingOrder = 60;
        fxShot = fx;
    }
}

// The burst has no parent in the HUD, so it would outlive this component if it were not destroyed
// here.
void ComboEffectText::OnDestroy() {
    if (engine::ParticleBurst* fx = fxShot.Get()) engine::Destroy(fx->gameObject());
}

// Touches scales only; the active flags stay as they are. It uses nothing but the wired
// references, so the template builder can call it before the object is first activated.
void ComboEffectText::UIReset() {
    if (engine::Transform* p = TextParent(textAllClear.Get())) p->SetLocalScale(0.f);
    if (engine::CanvasGroup* lucky = imageLucky.Get()) lucky->transform()->SetLocalScale(0.f);
}

void ComboEffectText::AllClear() {
    allClearCount += 1;
    isAllClear = true;
    gameObject()->SetActive(true);
    engine::SkeletonBanner* banner = animAllClear.Get();
    if (banner) banner->gameObject()->SetActive(true);

    CtrGame* game = CtrGame::instance();
    const bool again = game && game->isAllClear;  // the previous turn ended in an all clear too
    // Silent on a first all clear. In a row, the second one has its own sound and the third and
    // later share the other.
    if (again) PlayEffect(allClearCount == 2 ? SoundList::sound_play_sfx_allclearbonus2
                                             : SoundList::sound_play_sfx_allclearbonus1);
    if (banner) {
        banner->SetSkin(again ? "x2" : "None");
        banner->SetSlotsToSetupPose();
        banner->Apply();
    }
    StartRoutine(AllClearCo());
}

engine::Routine ComboEffectText::AllClearCo() {
    // Goes straight to CallBallsBack, not Click_ReturnBall, which would also report the call to
    // the replay recorder. It does nothing if the balls are already returning.
    if (CtrUI* ui = CtrUI::instance()) ui->CallBallsBack();
    while (isLucky) co_await engine::NextStep();

    CtrGame* game = CtrGame::instance();
    if (game)
        if (TiltCamera* cam = game->tiltCamera.Get()) cam->Shaking(0.1f);

    engine::Text* text = textAllClear.Get();
    if (text) {
        engine::tween::Kill(text);
        text->gameObject()->SetActive(true);
        text->SetAlpha(1);
    }
    // Reads the same flag that chose the skin in AllClear, so "x2" goes with 200 and the plain
    // ribbon with 100. Both must change together.
    const int bonus = game && game->isAllClear ? 200 : 100;
    if (game) game->turnScore += bonus;
    engine::Trace::Event("allclear", {{"turn", game ? game->turnCount : 0}, {"bonus", bonus}, {"count", allClearCount}});
    PlayEffect(SoundList::sound_play_sfx_lucky);
    if (text) text->SetText("+" + Utility::ChangeThousandsSeparator(bonus));
    if (engine::SkeletonBanner* banner = animAllClear.Get()) banner->SetAnimation(0, "animation", false);

    if (engine::Transform* parent = TextParent(text)) {
        engine::tween::Kill(parent);
        parent->SetLocalScale(0.f);
        // A Ref, not the raw pointer: the text may be gone by the time the tween completes.
        engine::Ref<engine::Text> ref = text;
        engine::tween::Scale(parent, 1.f, 0.2f).SetEase(engine::Ease::OutBack).OnComplete([ref] {
            if (engine::Text* t = ref.Get())
                engine::tween::Fade(t, 0.f, 0.25f).SetEase(engine::Ease::OutCubic).Delay(1.5f);
        });
    }

    // As long as the banner's animation in the template. The label's fade starts at 0.2 + 1.5 =
    // 1.7 s and would end at 1.95 s, so this wait cuts it short.
    co_await engine::FixedSeconds(1.8f);

    if (engine::SkeletonBanner* banner = animAllClear.Get()) banner->gameObject()->SetActive(false);
    // Fetched again, because the pointer from before the wait may no longer be valid.
    if ((text = textAllClear.Get())) {
        engine::tween::Kill(text);  // a fade still under way would undo the reset below
        text->gameObject()->SetActive(false);
        text->SetAlpha(1);
        if (engine::Transform* parent = TextParent(text)) {
            engine::tween::Kill(parent);
            parent->SetLocalScale(0.f);
        }
    }
}

void ComboEffectText::Lucky() {
    // Set before the routine starts, so an all clear in the same step already finds it and waits.
    isLucky = true;
    gameObject()->SetActive(true);
    if (engine::SkeletonBanner* anim = animLucky.Get()) anim->gameObject()->SetActive(true);
    engine::Trace::Event("lucky");
    StartRoutine(LuckyCo());
}

// Converts the picture's screen centre to a world point at z 0. If something is missing the burst
// is not moved, and LuckyCo still plays it where it last stood.
void ComboEffectText::PlaceShotEffect() {
    engine::ParticleBurst* fx = fxShot.Get();
    engine::CanvasGroup* lucky = imageLucky.Get();
    if (!fx || !lucky) return;
    engine::UiRect* rect = lucky->gameObject()->Get<engine::UiRect>();
    engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    engine::Vec3 world = canvas->ScreenToWorld(rect->ScreenCenter());
    fx->transform()->SetPosition({world.x, world.y, 0});
}

engine::Routine ComboEffectText::LuckyCo() {
    co_await engine::NextStep();
    if (CtrGame* game = CtrGame::instance()) game->turnScore += 200;
    PlayEffect(SoundList::sound_play_sfx_allclearbonus0);
    PlaceShotEffect();
    if (engine::ParticleBurst* fx = fxShot.Get()) fx->Play();
    if (PlayManager* pm = PlayManager::Instance()) pm->CameraSound();

    if (engine::CanvasGroup* lucky = imageLucky.Get()) {
        engine::tween::Kill(lucky);
        engine::tween::Kill(lucky->transform());
        lucky->alpha = 1;
        lucky->transform()->SetLocalScale(0.f);
        lucky->gameObject()->SetActive(true);
        engine::Ref<engine::CanvasGroup> ref = lucky;
        engine::tween::Scale(lucky->transform(), 1.f, 0.2f).SetEase(engine::Ease::OutBack).OnComplete([ref] {
            if (engine::CanvasGroup* g = ref.Get())
                engine::tween::Fade(g, 0.f, 0.25f).SetEase(engine::Ease::OutCubic).Delay(1.25f);
        });
    }
    if (engine::SkeletonBanner* anim = animLucky.Get()) anim->SetAnimation(0, "animation", false);

    // Matches the 1.5 s animation in the template. The picture's fade begins at 0.2 + 1.25 = 1.45
    // s and is cut off here.
    co_await engine::FixedSeconds(1.5f);

    // Releases an AllClearCo that is waiting.
    isLucky = false;
    if (engine::SkeletonBanner* anim = animLucky.Get()) anim->gameObject()->SetActive(false);
    if (engine::CanvasGroup* lucky = imageLucky.Get()) {
        engine::tween::Kill(lucky);  // the fade may still be running
        lucky->gameObject()->SetActive(false);
        lucky->alpha = 1;
    }
}

}  // namespace game
