#pragma once
// A loading indicator of a scene's own: fades in and spins, fades out and stops. The
// spin and the fades run on real time, so the indicator turns while the game is paused.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
class Transform;
}  // namespace engine

namespace game {

class LoadingAnim : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> canvasGroupLoading;
    engine::Ref<engine::Transform> loading;

    void SetLoading(bool value);

    // The one algorithm, shared with the common UI layer's own indicator.
    static void Apply(engine::CanvasGroup* group, engine::Transform* spinner, bool value);
};

}  // namespace game
