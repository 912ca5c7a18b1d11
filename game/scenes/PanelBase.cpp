#include "game/scenes/PanelBase.h"

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "game/scenes/CtrBase.h"
#include "game/scenes/PlayManager.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

#if __has_include("game/home/CtrHome.h")
#include "game/home/CtrHome.h"
#define GAME_HAS_CTR_HOME 1
#endif

namespace game {

namespace {
// The current controller taken as the home controller; anything else is left alone
// instead of being treated as one.
void SwitchHome([[maybe_unused]] bool value, [[maybe_unused]] engine::CanvasGroup* group) {
#ifdef GAME_HAS_CTR_HOME
    PlayManager* pm = PlayManager::Instance();
    if (!pm) return;
    if (auto* home = dynamic_cast<CtrHome*>(pm->currentBase())) home->SetHomeUI(value, group, 0.25f);
#endif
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
    isOpen = true;
    if (PlayManager* pm = PlayManager::Instance()) pm->panelBase = this;
    PlaySound(SoundList::sound_common_btn_in);
    SwitchHome(false, canvasGroup.Get());
}

void PanelBase::Close() {
    if (!isOpen) return;
    isOpen = false;
    if (PlayManager* pm = PlayManager::Instance()) pm->panelBase = nullptr;
    PlaySound(SoundList::sound_common_btn_close);
    SwitchHome(true, canvasGroup.Get());
}

void PanelBase::OnUpdate() {
    if (!engine::Input::BackDown()) return;
    engine::Log::Info("CloseBackey");
    const bool wasOpen = isOpen;
    Close();
    if (wasOpen && !isOpen) {
        closedByBackFrame_ = engine::Time::frame();
        closedByBackGeneration_ = engine::App::Generation();
    }
}

bool PanelBase::ClosedByBackThisFrame() {
    return closedByBackGeneration_ == engine::App::Generation() && closedByBackFrame_ == engine::Time::frame();
}

}  // namespace game
