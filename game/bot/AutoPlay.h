#pragma once
// A seeded bot for headless runs (--autoplay). Whenever the field takes input it aims,
// through the aim area's own press, drag and release handlers, and lets go.
//
// The planning bot (the default) takes a snapshot of the field and picks the angle whose
// predicted volley leaves the safest field (AutoPlanner, VolleyModel); before aiming it
// sends the rocket, through the rocket's own buttons, when a lane is worth it; during a
// volley it calls the balls back through the HUD's button once no brick is left to hit.
// The simple bot (--autoplay=simple) aims at the lowest brick, a pickup or at random.
//
// At a continue offer both answer as the offer's own rule for bots says: they take the
// continue when adverts are set to finish (the headless default) and decline otherwise,
// or when no advert pays out.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/RandomStream.h"
#include "engine/core/Ref.h"
#include "game/bot/VolleyModel.h"

namespace game {

class DragRotation;

class AutoPlay : public engine::Component {
public:
    engine::Ref<DragRotation> aimArea;
    float thinkTime = 0.25f;   // from input opening to the press
    float aimTime = 0.3f;      // the drag from the press to the release
    float rocketWait = 1.2f;   // from the rocket's launch to the next look at the field
    bool simple = false;       // the plain bot instead of the planning one
    // From this turn on the bot gives the run up: it fires, calls the balls straight back
    // and declines the continue, so that a capped run still ends on the result screen.
    int turnCap = 0;

    static bool Enabled();
    // Puts the bot the command line asks for (if any) on the play HUD, driving its aim area.
    static void AttachTo(engine::GameObject* hud, DragRotation* aim);
    // True when the command line asks for the plain bot (--autoplay=simple).
    static bool SimpleWanted();
    // The turn at which the bot gives the run up (--autoplay-turns), 0 for never.
    static int TurnCap();
    // The field as the planner sees it: the live bricks and pickups, the launch point, the balls.
    static VolleyModel::Field Snapshot();

protected:
    // Traces the skin table ("skins": name, costType, cost of each), for reports of the
    // economy that must read the prices from the game itself.
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;

private:
    // Where to aim: a world point above the launch point.
    engine::Vec2 ChooseTarget(engine::Vec2 from) const;
    engine::Vec2 SimpleTarget(engine::Vec2 from) const;
    engine::Vec2 ToScreen(engine::Vec2 world) const;
    void AnswerContinueOffer();
    // The planner's rocket: true when it pressed the rocket and a lane this frame.
    bool SendRocket();
    void CallBackWhenDone();
    void CallBack();

    void Resign();

    bool resigned_ = false;
    enum class Phase { Waiting, Thinking, Aiming } phase_ = Phase::Waiting;
    float clock_ = 0;
    engine::Vec2 start_{}, target_{};
    enum class Offer { None, Asked, Declined } offer_ = Offer::None;
    float offerWait_ = 0;
    mutable engine::RandomStream moods_;  // the simple bot's choices, apart from the run's stream
};

}  // namespace game
