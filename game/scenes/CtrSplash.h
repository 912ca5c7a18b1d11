#pragma once
// The splash scene's controller ("0_Splash"): shows the game's wordmark, creates the play
// manager (and with it the common UI layer, whose fade then uncovers the screen) and
// moves on to the title scene about 3.2 s after the first frame.
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/scenes/CtrBase.h"

namespace engine {
class Image;
}

namespace game {

class CtrSplash : public CtrBase {
public:
    engine::Ref<engine::Image> imageLogo;

protected:
    // Its own creation step: the splash does not register as the current controller.
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Routine StartCo();
    engine::Routine CheckUpdateCo();
};

}  // namespace game
