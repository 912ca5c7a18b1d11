#pragma once
// An on/off row control of the settings panel: a pill that shows its stored setting and
// flips it when tapped. What it reads and writes is given at set-up.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerClick.h"

namespace engine {
class Image;
class Text;
class UiRect;
}  // namespace engine

namespace game {

class SettingToggle : public engine::Component, public engine::IPointerClick {
public:
    std::function<bool()> read;
    std::function<void(bool)> write;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::UiRect> knob;

    void Toggle();
    // Shows the stored state.
    void Refresh();
    void OnPointerClick(const engine::PointerEvent& e) override;

protected:
    void OnEnable() override { Refresh(); }
};

}  // namespace game
