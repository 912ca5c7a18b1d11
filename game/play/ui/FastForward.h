#pragma once
// Fast-forward for long volleys: the HUD's "x2" button and the game speed it sets.
// During a volley the button shows after 3 s; taps go 1x -> 2x -> 3x -> 1x. With the
// setting "speed up long volleys" on, the speed also steps up by itself (2x after 5 s,
// 3x after 10 s) until the player taps. --speed N sets N from the first ball of every
// volley. The speed is the game's time scale and lasts for the volley only (it ends when
// the turn advances). It asks the game's speed owner (PlayManager::speed), where the
// pause wins: while paused or loading it counts no seconds and takes no taps, and its
// speed comes back when the pause closes.
//
// Physics keeps its fixed step (a faster game runs more steps per frame) and everything
// that touches the balls runs on that clock, so a volley plays out the same at any speed.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class FastForward : public engine::Component {
public:
    static constexpr float kShowAfter = 3, kAutoTwo = 5, kAutoThree = 10;  // seconds into a volley

    engine::Ref<engine::GameObject> button;  // what shows and hides (its scale)
    engine::Ref<engine::Image> face;
    engine::Ref<engine::Text> label;
    int forcedSpeed = 0;  // from --speed; 0: none

    void BeginVolley();
    void EndVolley();
    void Click_Speed();
    int speed() const { return speed_; }
    bool inVolley() const { return volley_; }
    bool buttonShown() const { return shown_; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void SetSpeed(int s);
    bool Held() const;  // paused or loading
    void ShowButton(bool on);
    void ShowSpeed();

    int speed_ = 1;
    bool volley_ = false, tapped_ = false, shown_ = false, autoStep_ = false;
    float clock_ = 0;  // real seconds of this volley, pauses left out
};

}  // namespace game
