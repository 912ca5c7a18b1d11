#pragma once
// The title scene's controller ("1_Title"): the title picture with a spinning loading
// indicator for two seconds, then the home scene.
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/scenes/CtrBase.h"

namespace game {

class LoadingAnim;

class CtrTitle : public CtrBase {
public:
    engine::Ref<LoadingAnim> loadingAnim;

protected:
    void OnStart() override;

private:
    engine::Routine StartCo();
    engine::Routine LogInCheckCo();
};

}  // namespace game
