#pragma once
// Base of the popups (exit confirmation, nickname): opening raises the popup flag and
// animates the popup in; closing clears the flag and destroys the popup's object.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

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
};

}  // namespace game
