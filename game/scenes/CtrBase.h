#pragma once
// Base of the scene controllers. The creation step registers the controller as the
// play manager's current controller; the start step applies the system settings
// through the game manager. A controller that has its own step replaces the base's.
#include "engine/core/Component.h"

namespace game {

class CtrBase : public engine::Component {
public:
    // The base steps, callable by derived controllers that replace them.
    void BaseCreate();
    virtual void BaseStart();

protected:
    void OnCreate() override { BaseCreate(); }
    void OnStart() override { BaseStart(); }
};

}  // namespace game
