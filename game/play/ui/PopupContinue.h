#pragma once
// The continue offer at the first game over of a run (template "Play/PopupContinue",
// on the HUD canvas; it starts inactive). It counts the score up, offers one continue
// for a rewarded advert and, after a wait, a decline button that leads to the result.
//
// The autoplay bot drives it like a player: once the decline button has grown in
// (IsDeclineShown), it calls Click_Continue when AutoplayAcceptsContinue() says so
// (autoplay on and the advert stand-in set to --ads=finish, or --autoplay-continue),
// and Click_NoThanks otherwise, or when the offer is no longer takeable (CanContinue).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayerStack.h"
#include "engine/routine/Routine.h"

namespace engine {
class Text;
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace game {

class PopupContinue : public engine::Component {
public:
    engine::Ref<engine::Text> textScore;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> btnNoThanks;
    engine::Ref<engine::GameObject> popupBg;
    engine::Ref<engine::GameObject> iconAds;
    engine::Ref<engine::Text> textTurn;
    engine::Ref<engine::GameObject> buttonContinue;
    bool isClick = false;  // waiting for the advert's result

    void UIReset();
    void Open();
    void Close();
    void Click_Continue();
    void Click_NoThanks();

    // For the bot and tests: the popup is open, the decline button is fully grown in,
    // and the continue button is still there to be pressed.
    bool IsOpen() const;
    bool IsDeclineShown() const;
    bool CanContinue() const;
    // True when the autoplay bot should take the offer.
    static bool AutoplayAcceptsContinue();

private:
    // Out of sight (alpha 0) while an advert covers it, and back.
    void SetHidden(bool hidden);
    engine::Routine ScoreCo();

    engine::LayerHandle layer_;
    engine::RoutineHandle scoreRoutine_;
};

}  // namespace game
