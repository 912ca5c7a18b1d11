#pragma once
// The player header of the home screen: avatar, nickname, level and experience bar.
// Hidden until the first SetMyInfo().
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
class Slider;
class CanvasGroup;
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
    // The name's box holds this many characters at nameSize; a longer name is set smaller.
    float nameSize = 24;
    int nameFitChars = 9;

    // Redraws the header from the stored record and shows it.
    void SetMyInfo();

protected:
    void OnCreate() override;
};

}  // namespace game
