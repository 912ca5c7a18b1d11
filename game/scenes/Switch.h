#pragma once
// The settings switch: a click flips the stored haptic flag. Its pictures are set when
// the screen is built and not changed by code.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerClick.h"

namespace engine {
class Image;
class Sprite;
class Transform;
}  // namespace engine

namespace game {

class Switch : public engine::Component, public engine::IPointerClick {
public:
    engine::Ref<engine::Image> icon;
    std::vector<std::shared_ptr<engine::Sprite>> spriteIcon;
    engine::Ref<engine::Transform> stwitchButton;
    engine::Ref<engine::Image> imageHandle;
    engine::Ref<engine::Image> imageBg;

    void OnPointerClick(const engine::PointerEvent& e) override;
};

}  // namespace game
