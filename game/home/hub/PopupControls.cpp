/*
 * Makes the controls popup from its registered template, or gives null if the template or the
 * component is absent.
 */
#include "game/home/hub/PopupControls.h"

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"

namespace game {

PopupControls* PopupControls::Create() {
    const engine::Template* t = engine::Assets::Template("Popup/Popup_Controls");
    engine::GameObject* go = t ? engine::CreateFromTemplate(*t) : nullptr;
    return go ? go->Get<PopupControls>() : nullptr;
}

}  // namespace game
