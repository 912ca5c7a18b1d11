#pragma once
// Base of the scene controllers. The creation step registers the controller as the
// play manager's current controller; the start step applies the system settings
// through the game manager. A controller that has its own step replaces the base's.
#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class CtrBase : public engine::Component {
public:
    // The base steps, callable by derived controllers that replace them.
    void BaseCreate();
    virtual void BaseStart();

    // Asked of whichever controller is current by pieces that serve every scene; only the
    // home has a hub to show or hide and a player header to refresh.
    virtual void SetHomeUI(bool /*value*/, engine::CanvasGroup* /*targetGroup*/, float /*t*/) {}
    virtual void SetMyInfoMyPage() {}

protected:
    void OnCreate() override { BaseCreate(); }
    void OnStart() override { BaseStart(); }
};

}  // namespace game
