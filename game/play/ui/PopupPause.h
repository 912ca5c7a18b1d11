#pragma once
// The play scene's pause popup (template "Play/PopupPause", on the HUD canvas; it
// starts inactive). Opening it stops game time; its own fades and buttons run on real
// time. Best score, both volume sliders, the music chooser, resume / restart / home.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayerStack.h"

namespace engine {
class CanvasGroup;
class Text;
class Image;
}  // namespace engine

namespace game {

class Switch;

class PopupPause : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> textBest;
    engine::Ref<Switch> _Switch;  // the vibration switch; its container is hidden here
    bool isOn = false;
    engine::Ref<engine::Text> textMusic;
    engine::Ref<engine::Image> imageArrowR;
    engine::Ref<engine::Image> imageArrowL;
    engine::Ref<engine::CanvasGroup> musicGroup;  // takes input only while music is audible
    engine::Ref<engine::GameObject> buttonAgain;
    engine::Ref<engine::Text> textHome;

    void UIReset();
    void Open();
    // Open because the player left the window: the music pauses too until the close.
    void OpenForAbsence();
    void Close();
    void Click_Home();
    // Watching a replay: no restart, and the home button says "Back" (to the screen the
    // watch came from).
    void SetWatching();
    void Click_Again();
    void Click_Music_Left_Arrow();
    void Click_Music_Right_Arrow();
    // From the volume sliders (AudioBar): greys out the music chooser at volume 0.
    void SetMusicOnOff(bool value);

private:
    engine::LayerHandle layer_;
    void ShowMusic();
    void LeaveFor(const std::string& scene);
    bool musicHeld_ = false;  // paused by OpenForAbsence, to resume on leaving
};

}  // namespace game
