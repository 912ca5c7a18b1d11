#include "game/play/ui/AimHint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTweens.h"
#include "game/data/GameData.h"
#include "game/play/Player.h"
#include "game/play/ui/DragRotation.h"
#include "game/play/ui/GuideLine.h"

namespace game {

void AimHint::OnStart() {
    if (GameData::AimHintSeen()) gameObject()->SetActive(false);
}

void AimHint::Leave() {
    leaving_ = true;
    if (engine::CanvasGroup* g = group.Get()) {
        engine::Ref<engine::GameObject> self = gameObject();
        engine::tween::Fade(g, 0.f, 0.15f).SetEase(engine::Ease::OutCubic).OnComplete([self] {
            if (engine::GameObject* go = self.Get()) go->SetActive(false);
        });
    } else {
        gameObject()->SetActive(false);
    }
}

void AimHint::OnUpdate() {
    Player* p = player.Get();
    if (leaving_) return;
    if (p && !p->activeBall.empty()) {
        // The first volley flies: the player knows how; never show it again.
        GameData::SetAimHintSeen(true);
        Leave();
        return;
    }
    if (pressed_) return;  // out of the way, the finger still, until the volley flies
    if (DragRotation* d = drag.Get(); d && d->isInteractable) {
        pressed_ = true;
        if (engine::CanvasGroup* g = group.Get()) engine::tween::Fade(g, 0.f, 0.15f).SetEase(engine::Ease::OutCubic);
        return;
    }
    // The rocket's lane choice hides the launcher; the hint has nothing to point at then.
    if (engine::CanvasGroup* g = group.Get(); g && !leaving_) g->alpha = p && p->gameObject()->activeSelf() ? 1.f : 0.f;
    t_ += engine::Time::delta();
    PlaceFinger();
}

void AimHint::PlaceFinger() {
    engine::UiRect* f = finger.Get();
    Player* p = player.Get();
    engine::Camera* cam = camera.Get();
    engine::Canvas* canvas = f ? f->canvas() : nullptr;
    if (!f || !p || !cam || !canvas || !p->guideLine) return;
    // Press just above the launch point, drag up and to the left, lift, start again.
    const float phase = std::fmod(t_, kCycle) / kCycle;
    const float drag = std::clamp((phase - 0.15f) / 0.6f, 0.f, 1.f);
    const float ease = 1.f - (1.f - drag) * (1.f - drag);
    const engine::Vec3 launch = p->guideLine->transform()->position();
    const engine::Vec2 at = canvas->ScreenToCanvas(cam->WorldToScreen({launch.x, launch.y, 0}));
    const float side = launch.x > 0 ? 1.f : -1.f;  // drag towards the roomier half
    f->SetAnchoredPosition({at.x - side * 150.f * ease, at.y + 90.f + 190.f * ease});
    const float alpha = phase < 0.1f ? phase / 0.1f : phase > 0.85f ? std::max(0.f, (1.f - phase) / 0.15f) : 1.f;
    if (auto* g = f->gameObject()->Get<engine::CanvasGroup>()) g->alpha = alpha;
}

}  // namespace game
