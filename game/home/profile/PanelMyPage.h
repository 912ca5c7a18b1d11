#pragma once
// The profile page: nickname, best score and turn, level and experience, five play
// statistics and the profile icon. Change mode turns the icon area into a carousel of
// every icon (PanelMyPageScroll); the close button or the back key leaves change mode
// first and closes the page on the next press. Tapping the nickname opens the nickname
// popup. "Watch" plays the last run's or the best run's replay; the page opens again
// when the replay is over.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/scenes/PanelBase.h"

namespace engine {
class UiRect;
class Text;
class Slider;
class CanvasGroup;
class Transform;
}  // namespace engine

namespace game {

class PanelMyPageScroll;
class ReplayWatch;

class PanelMyPage : public PanelBase {
public:
    engine::Ref<engine::Text> textName;
    engine::Ref<engine::Text> textBestScore;
    engine::Ref<engine::Text> textTurn;
    engine::Ref<engine::Text> textLevel;
    engine::Ref<engine::Text> textCountPlay;
    engine::Ref<engine::Text> textCountBreakBricks;
    engine::Ref<engine::Text> textCountAllClear;
    engine::Ref<engine::Text> textCountLuckyBonus;
    engine::Ref<engine::Text> textCountHighestCombo;
    engine::Ref<engine::Slider> sliderExpBar;
    engine::Ref<engine::CanvasGroup> myInfoGroup;
    engine::Ref<engine::Transform> iconButtons;
    engine::Ref<PanelMyPageScroll> panelMyPageScroll;
    // Disabled while their replay is missing or damaged.
    engine::Ref<engine::GameObject> buttonWatchLast;
    engine::Ref<engine::GameObject> buttonWatchBest;
    engine::Ref<ReplayWatch> watch;

    // Fills the texts from the stored record.
    void SetMyPage();
    // Hidden at once, and the carousel set up (it must be ready before the page shows).
    void UIReset() override;
    void SetInfoGroup(bool value);
    void Click_ChangeIcon();
    // Opens the nickname popup over the page.
    void Click_Name();
    void Click_Watch(bool best);
    void Close() override;

private:
    // Finds the newest and the best replay and offers those that would play.
    void OfferWatch();
    std::string lastReplay_, bestReplay_;
};

// Builds the panel's object tree under `parent` (the home screen's canvas), hidden.
PanelMyPage* BuildPanelMyPage(engine::UiRect* parent);

}  // namespace game
