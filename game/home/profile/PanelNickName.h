#pragma once
// The first-choice nickname sheet: offered while the player has never chosen a name.
// OK with a long enough name stores it, redraws the home header and goes; the close
// button (or the back key) goes without storing anything.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include "engine/ui/LayerStack.h"

namespace engine {
class InputField;
class UiRect;
}  // namespace engine

namespace game {

class PanelNickName : public engine::Component {
public:
    engine::Ref<engine::InputField> textNickInput;
    engine::Ref<engine::UiRect> myPanel;  // the body, raised while the keyboard is up
    // Called once when the sheet goes, whichever way (the opener's own follow-up).
    std::function<void()> onClosed;

    // A new sheet from the "Panel/Panel_NickName" template, on a canvas of its own.
    static PanelNickName* Create();

    void ClickOK();
    void ClosePanel();
    void StartEditing();
    void ValueChanged();
    void EndEditing();

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::LayerHandle layer_;
};

void RegisterPanelNickNameTemplate();

}  // namespace game
