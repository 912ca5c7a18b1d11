#pragma once
// The target-area overlay of the rocket: a pulsing background and, per area, an arrow
// that blinks from the last area to the first while the overlay is shown.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Image;
}

namespace game {

class RocketArea : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> arrow;  // one per area, by area number
    engine::Ref<engine::Image> backImage;

    static constexpr int kAreaCount = 3;
    static constexpr float kArrowRestAlpha = 0.2f;  // the arrows blink up from here

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ArrowCo();
};

}  // namespace game
