#pragma once
// Base of the popups (exit confirmation, nickname): opening raises the popup flag, puts
// the popup on top as a layer and animates it in; closing clears the flag and destroys
// the popup's object. The back key closes the popup on top.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayerStack.h"

namespace engine {
class CanvasGroup;
class Transform;
}  // namespace engine

namespace game {

class PopupBase : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Transform> popup;  // the popup body, scaled in

    void Open();
    virtual void Close();

private:
    engine::LayerHandle layer_;
};

}  // namespace game
