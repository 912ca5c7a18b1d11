#pragma once
// The switch for all UI input: while no InputDispatcher is active and enabled, pointer
// presses, drags, releases and typed text reach no element anywhere. A press that is
// under way when input goes off is cancelled: its element gets the release (so pressed
// looks recover) but no click, and a focused input field ends its edit.
#include "engine/core/Component.h"

namespace engine {

class InputDispatcher : public Component {
public:
    static bool AnyActive();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
