/*
 * Runs the nickname popup from its template: typing and the end of editing filter the field
 * through NickNameRules, and editing lifts the popup's body and lowers it again. The text is
 * stored only through ClickOK, which closes the popup once Submit has accepted it.
 */
#include "game/home/profile/PopupInputName.h"

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRect.h"
#include "game/home/hub/HomeLinks.h"
#include "game/home/profile/NickNameRules.h"

namespace game {

PopupInputName* PopupInputName::Create() {
    const engine::Template* t = engine::Assets::Template("Popup/Popup_InputName");
    // A missing template, a failed build or an object without the component all come back as null,
    // so callers must check the result.
    engine::GameObject* go = t ? engine::CreateFromTemplate(*t) : nullptr;
    return go ? go->Get<PopupInputName>() : nullptr;
}

// The field takes the typing as the popup opens: no press needed before the name.
void PopupInputName::OnStart() {
    if (engine::InputField* field = textNickInput.Get()) field->ActivateInputField();
}

void PopupInputName::ClickOK() {
    engine::InputField* field = textNickInput.Get();
    // A refused name returns before the refresh and the close, so the popup stays open with the
    // text still in the field.
    if (!field || !NickNameRules::Submit(field->text())) return;
    HomeLinks::RefreshHeaderAndPage();
    Close();
}

namespace {
engine::UiRect* Body(engine::Transform* popup) {
    return popup ? popup->gameObject()->Get<engine::UiRect>() : nullptr;
}
}  // namespace

void PopupInputName::StartEditing() {
    if (engine::InputField* field = textNickInput.Get())
        if (engine::Graphic* ph = field->placeholder.Get()) ph->transform()->SetAsFirstSibling();
    NickNameRules::LiftForKeyboard(Body(popup.Get()), true);
}

void PopupInputName::ValueChanged() { NickNameRules::FilterField(textNickInput.Get()); }

void PopupInputName::EndEditing() {
    NickNameRules::FilterField(textNickInput.Get());
    NickNameRules::LiftForKeyboard(Body(popup.Get()), false);
}

}  // namespace game
