#pragma once
// Base of the home panels (shop, skins, profile, ranking): how a panel opens and closes,
// and the back key closing it. The screen switch is the home controller's
// (CtrHome::SetHomeUI(bool, engine::CanvasGroup*, float)), reached through the play
// manager's current controller; while that is not the home controller, nothing switches.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class PanelBase : public engine::Component {
public:
    bool isOpen = false;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    virtual void UIReset();
    virtual void SetData() {}
    virtual void Open();
    virtual void Back() {}
    virtual void Close();

    // True in the frame in which a panel closed itself on the back key, so that the
    // home screen's own back-key rule (open the exit popup) can leave that press alone
    // whichever of the two updates runs first.
    static bool ClosedByBackThisFrame();

protected:
    void OnUpdate() override;

private:
    static inline std::uint64_t closedByBackFrame_ = 0;
    static inline int closedByBackGeneration_ = -1;
};

}  // namespace game
