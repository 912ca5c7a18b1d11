#pragma once
// The player header of the home screen: avatar, nickname, level and experience bar.
// Hidden until the first SetMyInfo().
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
class Slider;
class CanvasGroup;
class Sprite;
}  // namespace engine

namespace game {

class MyInfo : public engine::Component {
public:
    engine::Ref<engine::Image> imageIcon;
    engine::Ref<engine::Image> imageAvatar;
    engine::Ref<engine::Text> textName;
    engine::Ref<engine::Text> textLv;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    // Redraws the header from the stored record and shows it.
    void SetMyInfo();

    // The bought profile icon the player chose; the game-services picture (GameData::Avatar)
    // while none is chosen. The free first icon counts as none.
    static std::shared_ptr<engine::Sprite> Picture();

protected:
    void OnCreate() override;
};

}  // namespace game
