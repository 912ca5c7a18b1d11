#pragma once
// A one-line text box. A press on it focuses it (onSelect) and starts text input; each
// typed character that fits the characterLimit changes the text (onValueChanged, once per
// character); Return, a press anywhere else, or the UI input going off ends the edit
// (onEndEdit with the final text). The placeholder shows while the text is empty; the caret
// blinks in real time while focused. Text set from code also reports onValueChanged
// (SetTextWithoutNotify does not), so a listener may rewrite the text it is told about.
// Return also reports onSubmit (before the edit ends); SelectAll (Ctrl+A) marks the whole
// text, which the next typed character replaces and Backspace clears.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/ISelectable.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;
class Image;

class InputField : public Selectable, public ISelectable {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;      // characters (not bytes); 0 = no limit
    float caretBlinkRate = 1.f;  // blinks per second
    float caretWidth = 3;        // canvas units
    Color caretColor{1, 1, 1, 1};

    UiEvent<> onSelect;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& s);
    void SetTextWithoutNotify(const std::string& s);
    bool isFocused() const { return focused_; }
    // Focus from code, as a press would.
    void ActivateInputField();
    void DeactivateInputField();
    void SelectAll();
    bool allSelected() const { return allSelected_; }
    bool caretVisible() const;

    void OnPointerDown(const PointerEvent& e) override;
    void OnDeselect() override;
    void OnText(const std::string& utf8) override;
    void OnBackspace() override;
    void OnSubmit() override;

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    std::string Limited(const std::string& s) const;
    void UpdateLabel();
    void PlaceCaret();

    std::string text_;
    bool focused_ = false;
    bool allSelected_ = false;
    double blinkStart_ = 0;
    Ref<Image> caret_;
};

}  // namespace engine
