#include "game/scenes/PanelBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "game/scenes/CtrBase.h"
#include "game/scenes/PlayManager.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
// Only the home controller has a hub to show or hide; others do nothing.
void SwitchHome(bool value, engine::CanvasGroup* group) {
    PlayManager* pm = PlayManager::Instance();
    if (CtrBase* current = pm ? pm->currentBase() : nullptr) current->SetHomeUI(value, group, 0.25f);
}

void PlaySound(const std::string& name) {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(name, 1);
}
}  // namespace

void PanelBase::UIReset() {
    if (engine::CanvasGroup* g = canvasGroup.Get()) {
        g->alpha = 0;
        g->transform()->SetLocalScale(0.95f);
    }
}

void PanelBase::Open() {
    if (isOpen) return;
    PlayManager* pm = PlayManager::Instance();
    // One panel at a time: a second request (a tap while the first one's transition
    // runs) is refused, so no panel is left marked open without being shown.
    if (pm && pm->panelBase && pm->panelBase.Get() != this) return;
    isOpen = true;
    if (pm) pm->panelBase = this;
    if (engine::CanvasGroup* g = canvasGroup.Get()) g->interactable = true;
    layer_.Open(gameObject()->name(), gameObject(), [this] {
        engine::Log::Info("CloseBackey");
        Close();
    });
    PlaySound(SoundList::sound_common_btn_in);
    SwitchHome(false, canvasGroup.Get());
}

void PanelBase::Close() {
    if (!isOpen) return;
    isOpen = false;
    if (PlayManager* pm = PlayManager::Instance()) pm->panelBase = nullptr;
    // Fading out, it takes no more presses; the home takes them once it is back.
    if (engine::CanvasGroup* g = canvasGroup.Get()) g->interactable = false;
    layer_.Close();
    PlaySound(SoundList::sound_common_btn_close);
    SwitchHome(true, canvasGroup.Get());
}

}  // namespace game
