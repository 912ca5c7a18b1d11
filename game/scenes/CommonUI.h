#pragma once
// The layer that every scene shares: the toast, the full-screen fade, a loading
// indicator, the coin and gem bar and the switch for all UI input. Created once by the
// play manager from the "CommonUI" template and kept with it across scene loads.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Text;
class UiRect;
class Image;
class CanvasGroup;
class Canvas;
class Transform;
}  // namespace engine

namespace game {

class GetItem;
class CoinGem;

class CommonUI : public engine::Component {
public:
    // Where the toast rests while shown, and while hidden (above the top edge).
    static constexpr float kToastShownY = 0, kToastHiddenY = 200;

    engine::Ref<engine::Text> textToast;
    engine::Ref<engine::UiRect> toast;
    engine::Ref<GetItem> _GetItem;
    engine::Ref<CoinGem> _CoinGem;
    engine::Ref<engine::Image> fade;
    engine::RoutineHandle toastRoutine;
    engine::Ref<engine::GameObject> eventSystem;  // active = UI input on
    engine::Ref<engine::CanvasGroup> canvasGroupLoading;
    engine::Ref<engine::Transform> loading;
    // The canvases of the layer; they follow the scene's main camera.
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Canvas> canvasBar;

    // Shows `info` for 1.5 s of real time; `time` is not used (every caller passes 1.5).
    void SetToast(const std::string& info, float time);
    void FadeOut(float time);
    void FadeIn(float time);
    void Loading(bool value);
    // Hides the toast and the loading indicator at once.
    void UIReset();
    // Points the layer's canvases at the active scene's main camera.
    void AttachToSceneCamera();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Routine ToastCo();
};

}  // namespace game
