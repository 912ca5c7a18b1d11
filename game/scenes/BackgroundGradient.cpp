#include "game/scenes/BackgroundGradient.h"

#include "engine/ui/Image.h"

namespace game {

void BackgroundGradient::OnStart() { StartRoutine(StepCo()); }

engine::Routine BackgroundGradient::StepCo() {
    // One routine looping rather than a chain of fresh ones: the same steps, no pile-up.
    for (;;) {
        co_await engine::Seconds(0.05);
        if (engine::Image* img = backgroundImage.Get()) img->color = backgroundGradient.Evaluate(value);
        value += 0.0003f;
        if (value >= 1) value = 0;
    }
}

}  // namespace game
