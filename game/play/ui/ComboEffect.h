#pragma once
// The combo picture shown where a brick broke: one pooled object per break
// (template "Play/ComboEffect", the pool key is CtrPool::pComboEffect). It scores the
// break, plays its sound, shakes the camera and fades itself back into the pool.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
class Sprite;
}  // namespace engine

namespace game {

class ComboEffect : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> imageCombo;
    engine::Ref<engine::SpriteRenderer> imageCombo_overay;  // drawn over the picture, fades faster

    // Called right after a brick broke and comboCount of CtrGame was raised.
    void SetCombo();

    // The ten combo pictures "x1" … "x10" are registered as sprites under these names;
    // CtrUI's spriteCombo holds them in order (entry c - 1 for combo c), each made when
    // its combo first shows; a verification, which draws nothing, makes none.
    static std::string SpriteName(int combo);  // "Play/Combo1" … "Play/Combo10"
    static std::shared_ptr<engine::Sprite> ComboSprite(int combo);
};

}  // namespace game
