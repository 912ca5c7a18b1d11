#pragma once
// The play scene's HUD: score, turn and ball count, the call-back and pause buttons, the
// camera fitted to the screen's shape, and the door to the combo banners, the rocket
// button, the pause popup and the continue offer.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/scenes/CtrBase.h"

namespace engine {
class Camera;
class GameObject;
class Sprite;
class Text;
class UiRect;
}  // namespace engine

namespace game {

class PopupPause;
class PopupContinue;
class ComboEffectText;
class ButtonRocket;
class FastForward;

class CtrUI : public CtrBase {
public:
    static CtrUI* instance();

    engine::Ref<PopupPause> _PopupPause;
    engine::Ref<PopupContinue> _PopupContinue;
    engine::Ref<engine::Text> textBallCount;
    engine::Ref<engine::GameObject> btnReturnBall;
    engine::Ref<engine::Text> textTurn;
    engine::Ref<engine::Text> textScore;
    std::vector<std::shared_ptr<engine::Sprite>> spriteCombo;  // entry c - 1 for combo c; null until first shown
    engine::Ref<ComboEffectText> _ComboEffectText;
    engine::Ref<ButtonRocket> _ButtonRocket;
    engine::Ref<FastForward> _FastForward;  // the volley's speed and its "x2" button
    bool isLucky = false;
    engine::Ref<engine::Camera> mainCamera;
    bool isScoreAnim = false;
    // Layout pieces that follow the world: the band behind the score, from the top of the
    // screen down to the ceiling of the field.
    engine::Ref<engine::UiRect> hudBand;
    // The aim area: the field from just below the launcher line up to the ceiling.
    engine::Ref<engine::UiRect> aimArea;

    void SetTurn(int num);
    void SetBallCount(int ballCount);
    void SetReturnBallButton(bool value);
    // The call-back button: the player's press, recorded in the run's replay.
    void Click_ReturnBall();
    // Calls the balls in flight back (the button, or the all-clear bonus).
    void CallBallsBack();
    void Click_Pause();
    void AddScore(int num);
    void AllClear();
    void LuckyBonus();
    void NextTurnReady();
    void SetResolutionScreen();

    // The camera size for a screen of width / height `ratio`.
    static float CameraSizeFor(float ratio);
    // That size, raised where needed so the field's whole width is in view.
    static float FittedCameraSize(float ratio);
    // Keeps the ball count beside the launch point at world x.
    void PlaceBallCount(float worldX);
    // Which side of a launch point at world x the ball count stands on: +1 right, -1 left.
    static float BallCountSide(float launchX);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    // A world point in canvas units from the centre.
    engine::Vec2 WorldToCanvas(engine::Vec2 world) const;

    int scoreShown_ = 0;
    int fittedW_ = 0, fittedH_ = 0;  // the screen the camera was last fitted to
    float ballCountX_ = 0;
    static inline engine::Ref<CtrUI> _instance;
};

}  // namespace game
