/*
 * Shows or hides a loading indicator by fading its group, with an endless spin running underneath.
 * The state lives in the two objects passed in, so one static routine can serve several
 * indicators.
 */
#include "game/scenes/LoadingAnim.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace game {

void LoadingAnim::SetLoading(bool value) { Apply(canvasGroupLoading.Get(), loading.Get(), value); }

void LoadingAnim::Apply(engine::CanvasGroup* group, engine::Transform* spinner, bool value) {
    if (!group) return;
    if (value) {
        group->gameObject()->SetActive(true);
        if (spinner) {
            // A second show must not stack a second spin on the first.
            engine::tween::Kill(spinner);
            // Relative: each turn adds a full clockwise turn to wherever it stands.
            engine::tween::Rotate(spinner, -360.f, 1.f, true)
                .Relative()
                .SetEase(engine::Ease::Linear)
                .Loops(-1, engine::LoopType::Restart)
                .RealTime();
        }
        // Stops a hide still fading, whose completion would switch the group off under the new
        // show.
        engine::tween::Kill(group);
        engine::tween::Fade(group, 1.f, 0.25f).SetEase(engine::Ease::OutSine).RealTime();
        return;
    }
    engine::tween::Kill(group);
    // The fade ends after this call has returned, when either object may be gone, so the callback
    // holds Refs and checks them.
    engine::Ref<engine::CanvasGroup> g = group;
    engine::Ref<engine::Transform> s = spinner;
    engine::tween::Fade(group, 0.f, 0.15f)
        .SetEase(engine::Ease::OutSine)
        .RealTime()
        .OnComplete([g, s] {
            // The spin loops without end, so it is stopped here, after the fade, and keeps turning
            // while still visible.
            if (engine::Transform* t = s.Get()) engine::tween::Kill(t);
            if (engine::CanvasGroup* cg = g.Get()) cg->gameObject()->SetActive(false);
        });
}

}  // namespace game
