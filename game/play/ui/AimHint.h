#pragma once
// The first-run hint: until the first volley of the player's first run, a line of text
// and a finger that drags away from the launch point show how to shoot. The first press
// on the field sends it away, so nothing moves beside the player's own aim; once a volley
// has flown the hint goes for good (stored as "AimHintSeen").
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class CanvasGroup;
class UiRect;
}  // namespace engine

namespace game {

class DragRotation;
class Player;

class AimHint : public engine::Component {
public:
    engine::Ref<Player> player;
    engine::Ref<DragRotation> drag;  // the aim area: a press there is the player aiming
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::CanvasGroup> group;  // the whole hint's opacity
    engine::Ref<engine::UiRect> finger;      // moves along the drag

    // Seconds of one drag of the finger, pause included.
    static constexpr float kCycle = 1.6f;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void PlaceFinger();
    void Leave();
    float t_ = 0;
    bool leaving_ = false;  // the volley flew: fading out for good
    bool pressed_ = false;  // the player pressed to aim: hidden until the volley
};

}  // namespace game
