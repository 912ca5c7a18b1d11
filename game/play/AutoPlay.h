#pragma once
// A seeded bot for headless runs (--autoplay): whenever the field takes input it aims,
// through the aim area's own press, drag and release handlers, at the lowest brick or at
// a random angle, and lets go. At a continue offer it answers as the offer's own rule for
// bots says: it takes the continue when adverts are set to finish (the headless default)
// and declines otherwise, or when no advert pays out.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace game {

class DragRotation;

class AutoPlay : public engine::Component {
public:
    engine::Ref<DragRotation> aimArea;
    float thinkTime = 0.25f;  // from input opening to the press
    float aimTime = 0.3f;     // the drag from the press to the release

    static bool Enabled();

protected:
    void OnUpdate() override;

private:
    // Where to aim: a world point above the launch point.
    engine::Vec2 ChooseTarget(engine::Vec2 from) const;
    engine::Vec2 ToScreen(engine::Vec2 world) const;
    void AnswerContinueOffer();

    enum class Phase { Waiting, Thinking, Aiming } phase_ = Phase::Waiting;
    float clock_ = 0;
    engine::Vec2 start_{}, target_{};
    enum class Offer { None, Asked, Declined } offer_ = Offer::None;
    float offerWait_ = 0;
};

}  // namespace game
