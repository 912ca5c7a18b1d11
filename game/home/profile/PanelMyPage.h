#pragma once
// The profile page: nickname, best score and turn, level and experience, five play
// statistics and the profile icon. Change mode turns the icon area into a carousel of
// every icon (PanelMyPageScroll); the close button or the back key leaves change mode
// first and closes the page on the next press. Tapping the nickname opens the nickname
// popup.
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

    // Fills the texts from the stored record.
    void SetMyPage();
    // Hidden at once, and the carousel set up (it must be ready before the page shows).
    void UIReset() override;
    void SetInfoGroup(bool value);
    void Click_ChangeIcon();
    // Opens the nickname popup over the page.
    void Click_Name();
    void Close() override;
};

// Builds the panel's object tree under `parent` (the home screen's canvas), hidden.
PanelMyPage* BuildPanelMyPage(engine::UiRect* parent);

}  // namespace game
