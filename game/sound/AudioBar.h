#pragma once
// A volume slider of the pause popup: edits the stored effect or music volume, shows a
// mute mark at 0 and tells the pause popup whether the music is on.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/content/Palette.h"
#include "game/sound/SliderType.h"

namespace engine {
class Slider;
class Image;
}  // namespace engine

namespace game {

class AudioBar : public engine::Component {
public:
    SliderType sliderType = SliderType::Effect;
    engine::Ref<engine::Slider> slider;
    engine::Color colorMute = Palette::Muted;
    engine::Color colorOn = Palette::TextPrimary;
    engine::Ref<engine::Image> audioIcon;
    engine::Ref<engine::GameObject> iconMude;
    // Told whether the music can be heard, as the music bar moves (optional).
    std::function<void(bool)> onMusicAudible;

    // The stored volume of this slider's type.
    float Value() const;
    void SetValue(float v);

    // While the slider is dragged, and when it is let go.
    void OnValueChanged(float v);
    void OnRelease();

protected:
    void OnCreate() override;

private:
    void RefreshIcon();
};

}  // namespace game
