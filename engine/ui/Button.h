#pragma once
// A control that runs its onClick listeners, in the order they were added, when a press
// and its release both land on it and it is interactable.
//
//   button->onClick.RemoveAllListeners();
//   button->onClick.AddListener([this] { BuySuccess(id); });
#include "engine/ui/IPointerClick.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClick {
public:
    UiEvent<> onClick;

    // Clicks the button from code, as a player would (nothing happens if not interactable).
    void Click();
    void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace engine
