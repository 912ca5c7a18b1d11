#pragma once
// The all-clear and lucky banners, one object on the HUD canvas (template
// "Play/ComboEffectText"). The object itself stays active (it owns the routines); the
// banners under it are hidden between showings (scale 0, inactive).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class SkeletonBanner;
class Text;
class ParticleBurst;
class CanvasGroup;
}  // namespace engine

namespace game {

class ComboEffectText : public engine::Component {
public:
    engine::Ref<engine::SkeletonBanner> animAllClear;  // skins "None" and "x2", animation "animation"
    engine::Ref<engine::Text> textAllClear;            // "+100" / "+200"; its parent is scaled in and out
    bool isAllClear = false;   // an all clear happened this turn; the turn loop reads and clears it
    int allClearCount = 0;     // consecutive all-clear turns, this one included
    engine::Ref<engine::ParticleBurst> fxShot;         // played with the lucky banner
    engine::Ref<engine::SkeletonBanner> animLucky;     // animation "animation"
    engine::Ref<engine::CanvasGroup> imageLucky;       // the lucky picture
    bool isLucky = false;      // the lucky banner is showing

    // Through CtrUI::AllClear when the field is empty.
    void AllClear();
    // Through CtrUI::LuckyBonus, once per turn.
    void Lucky();
    // Both banners hidden; called when the HUD is created.
    void UIReset();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Routine AllClearCo();
    engine::Routine LuckyCo();
    void PlaceShotEffect();  // the burst sits in the world behind the lucky banner
};

}  // namespace game
