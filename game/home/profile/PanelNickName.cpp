/*
 * Runs the nickname sheet from its creation to its end. Enabling it sets the play manager's popup
 * flag and opens a layer whose close action is ClosePanel; the flag is cleared again on
 * destruction. An accepted name redraws the header and destroys the sheet, and closing destroys it
 * without submitting, so both ways end in OnDestroy, which calls onClosed.
 */
#include "game/home/profile/PanelNickName.h"

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRect.h"
#include "game/home/hub/HomeLinks.h"
#include "game/home/profile/NickNameRules.h"
#include "game/scenes/PlayManager.h"

namespace game {

PanelNickName* PanelNickName::Create() {
    // A missing template gives null, so callers must check the result.
    const engine::Template* t = engine::Assets::Template("Panel/Panel_NickName");
    engine::GameObject* go = t ? engine::CreateFromTemplate(*t) : nullptr;
    return go ? go->Get<PanelNickName>() : nullptr;
}

void PanelNickName::OnEnable() {
    // A modal sheet: the home screen's back key leaves it to close itself.
    if (PlayManager* pm = PlayManager::Instance()) pm->isPopupOn = true;
    layer_.Open("NickName", gameObject(), [this] { ClosePanel(); });
}

// The field takes the typing as the sheet opens: no press needed before the name.
void PanelNickName::OnStart() {
    if (engine::InputField* field = textNickInput.Get()) field->ActivateInputField();
}

void PanelNickName::OnDestroy() {
    if (PlayManager* pm = PlayManager::Instance()) pm->isPopupOn = false;
    // Moved out and cleared before the call, so the callback runs once and may set onClosed anew.
    if (auto fn = std::move(onClosed)) {
        onClosed = nullptr;
        fn();
    }
}

void PanelNickName::ClickOK() {
    engine::InputField* field = textNickInput.Get();
    // A name that is not accepted leaves the sheet open for another try.
    if (!field || !NickNameRules::Submit(field->text())) return;
    HomeLinks::RedrawHeader();
    engine::Destroy(gameObject());
}

void PanelNickName::ClosePanel() {
    layer_.Close();
    gameObject()->SetActive(false);
    engine::Destroy(gameObject());
}

void PanelNickName::StartEditing() { NickNameRules::LiftForKeyboard(myPanel.Get(), true); }

void PanelNickName::ValueChanged() { NickNameRules::FilterField(textNickInput.Get()); }

void PanelNickName::EndEditing() {
    NickNameRules::FilterField(textNickInput.Get());
    NickNameRules::LiftForKeyboard(myPanel.Get(), false);
}

}  // namespace game
