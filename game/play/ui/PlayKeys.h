#pragma once
// Play without a mouse. Left and Right turn the aim (Shift: fine steps), Space or Return
// (the pad's A) fires, R (right shoulder) takes the rocket and then Left/Right and Return
// choose its lane, C (left shoulder) calls the balls back, F (Y) steps the fast-forward,
// P (Start) pauses; Escape (B) is the back key, which pauses too. Every key goes through
// the handler the pointer uses (the aim area, the HUD's buttons), so a run played with
// keys is the same run as one played by touch. Nothing here acts while a layer (a popup)
// is on top: there the keys move the focus ring instead.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class ButtonRocket;
class DragRotation;
class FastForward;

class PlayKeys : public engine::Component {
public:
    static constexpr float kTurnSpeed = 60, kFineTurnSpeed = 10;  // degrees per second held

    engine::Ref<DragRotation> aim;
    engine::Ref<ButtonRocket> rocket;
    engine::Ref<FastForward> fastForward;
    engine::Ref<engine::GameObject> buttonPause;
    engine::Ref<engine::GameObject> buttonReturn;  // its holder shows and hides it

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void ChooseLane();

    bool choosing_ = false;
    bool rocketByKey_ = false;  // the lanes were opened by a key: the ring starts on the centre one
};

}  // namespace game
