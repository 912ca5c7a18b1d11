#pragma once
// Between the home screen's Play button and the play scene. After a run of fewer than
// 50 turns Play starts a new run at once; otherwise the panel offers to resume at half
// the last run's turn and score for a rewarded advert, or to start afresh. A plain
// component over the home screen, not a home panel: the back key leaves it alone.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayerStack.h"
#include "engine/routine/Routine.h"
#include "game/services/ADManager.h"

namespace engine {
class CanvasGroup;
class Text;
class Image;
class UiRect;
}  // namespace engine

namespace game {

class PanelStart : public engine::Component {
public:
    // A stored run shorter than this starts a new run without asking.
    static constexpr int kMinOfferTurn = 50;
    // Real seconds after a resume press by which an advert must have begun showing.
    static constexpr double kAdvertStartWait = ADManager::kStartWait;

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> textTurnScore;
    engine::Ref<engine::Image> replayLight;
    bool isClick = false;

    void UIReset();
    void SetPanelStart();
    void Click_Play();
    void Click_Replay();
    void Close();

private:
    engine::LayerHandle layer_;
    // Gives the resume press up with a toast: there is no advert to watch.
    void NoVideo();
};

// Builds the panel's object tree under `parent` (the home screen's canvas), hidden.
PanelStart* BuildPanelStart(engine::UiRect* parent);

}  // namespace game
