#pragma once
#include <string>

namespace engine {

// An element that keeps the focus after a press (the input field). It gets the typed
// text while focused and loses the focus when a press lands anywhere else, or when the
// UI input is switched off.
class ISelectable {
public:
    virtual ~ISelectable() = default;
    virtual void OnDeselect() = 0;
    virtual void OnText(const std::string& /*utf8*/) {}
    virtual void OnBackspace() {}
    virtual void OnSubmit() {}
};

}  // namespace engine
