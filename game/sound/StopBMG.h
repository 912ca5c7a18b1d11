#pragma once
// Pauses the music when its scene starts.
#include "engine/core/Component.h"

namespace game {

class StopBMG : public engine::Component {
protected:
    void OnStart() override;
};

}  // namespace game
