#pragma once
// A background whose colour drifts slowly along a gradient, one small step every 0.05 s,
// and starts over at the beginning once it reaches the end.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Gradient.h"

namespace engine {
class Image;
}

namespace game {

class BackgroundGradient : public engine::Component {
public:
    engine::Ref<engine::Image> backgroundImage;
    engine::Gradient backgroundGradient;
    float value = 0;

protected:
    void OnStart() override;

private:
    engine::Routine StepCo();
};

}  // namespace game
