#pragma once
// Base of the home panels (shop, skins, profile, ranking): how a panel opens and closes,
// and the back key closing it. An open panel is a layer: it alone takes the pointer and
// the back key until it closes, and one panel opens at a time. The screen switch is the home controller's
// (CtrHome::SetHomeUI(bool, engine::CanvasGroup*, float)), reached through the play
// manager's current controller; while that is not the home controller, nothing switches.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayerStack.h"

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

private:
    engine::LayerHandle layer_;
};

}  // namespace game
