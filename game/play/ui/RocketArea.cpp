#include "game/play/ui/RocketArea.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

namespace game {

void RocketArea::OnEnable() {
    if (engine::Image* back = backImage.Get()) {
        engine::tween::Kill(back);
        back->SetAlpha(0.5f);
        engine::tween::Fade(back, 1.f, 1.f)
            .SetEase(engine::Ease::InOutSine)
            .Loops(-1, engine::LoopType::Yoyo);
    }
    StartRoutine(ArrowCo());
}

void RocketArea::OnDisable() {
    // The routine stops with the overlay; the pulses and blinks stop here, and the
    // arrows go back to rest so the next showing starts clean.
    if (engine::Image* back = backImage.Get()) engine::tween::Kill(back);
    for (auto& a : arrow)
        if (engine::Image* img = a.Get()) {
            engine::tween::Kill(img);
            img->SetAlpha(kArrowRestAlpha);
        }
}

engine::Routine RocketArea::ArrowCo() {
    while (true) {
        for (int i = static_cast<int>(arrow.size()) - 1; i >= 0; --i) {
            if (engine::Image* img = arrow[static_cast<size_t>(i)].Get()) {
                engine::tween::Fade(img, 0.75f, 0.35f)
                    .SetEase(engine::Ease::Linear)
                    .Loops(2, engine::LoopType::Yoyo);
            }
            co_await engine::Seconds(0.2f);
        }
        co_await engine::Seconds(0.3f);
    }
}

}  // namespace game
