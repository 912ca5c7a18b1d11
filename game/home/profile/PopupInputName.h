#pragma once
// The nickname popup of the profile page: change the name. OK with a long enough name
// stores it, refreshes the header and the page and closes; the back key or the close
// button closes without storing.
#include "engine/core/Ref.h"
#include "game/scenes/PopupBase.h"

namespace engine {
class InputField;
}

namespace game {

class PopupInputName : public PopupBase {
public:
    engine::Ref<engine::InputField> textNickInput;

    // A new popup from the "Popup/Popup_InputName" template, opened at once.
    static PopupInputName* Create();

    void ClickOK();
    void StartEditing();
    void ValueChanged();
    void EndEditing();

protected:
    void OnStart() override;
};

void RegisterPopupInputNameTemplate();

}  // namespace game
