#include "game/play/ui/PopupPause.h"

#include "engine/core/Trace.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/content/Palette.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Utility.h"
#include "game/play/CtrGame.h"
#include "game/replay/ReplayDriver.h"
#include "engine/ui/Button.h"
#include "game/scenes/PlayManager.h"
#include "game/scenes/Switch.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

void PlayEffect(const std::string& name) {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(name, 1);
}

const std::vector<std::string>* MusicNames() {
    CtrGame* game = CtrGame::instance();
    return game ? &game->MusicNames : nullptr;
}

}  // namespace

void PopupPause::UIReset() {
    if (engine::CanvasGroup* g = canvasGroup.Get()) {
        engine::tween::Kill(g);
        g->alpha = 0;
    }
    if (Switch* s = _Switch.Get())
        if (engine::Transform* container = s->transform()->parent()) container->gameObject()->SetActive(false);
}

void PopupPause::Open() {
    if (isOn) return;
    isOn = true;
    if (PlayManager* pm = PlayManager::Instance()) pm->speed.SetPaused(true);
    engine::Trace::Event("pause");
    if (engine::Text* t = textBest.Get()) t->SetText(Utility::ChangeThousandsSeparator(GameData::BestScore()));
    gameObject()->SetActive(true);
    layer_.Open("PopupPause", gameObject(), [this] { Close(); });
    if (engine::CanvasGroup* g = canvasGroup.Get()) {
        g->interactable = true;
        engine::tween::Kill(g);
        // From transparent every time: a close cut short by this opening leaves it partly faded.
        g->alpha = 0;
        engine::tween::Fade(g, 1.f, 0.15f).SetEase(engine::Ease::OutCubic).RealTime();
    }
    ShowMusic();
}

void PopupPause::OpenForAbsence() {
    if (isOn) return;
    Open();
    // The music waits for the player too; the popup's close brings it back.
    if (SoundManager* sm = SoundManager::Instance()) sm->PauseBGM();
    musicHeld_ = true;
}

void PopupPause::Close() {
    if (!isOn) return;
    isOn = false;
    PlayEffect(SoundList::sound_common_btn_in);
    if (PlayManager* pm = PlayManager::Instance()) pm->speed.SetPaused(false);
    engine::Trace::Event("resume");
    if (musicHeld_) {
        musicHeld_ = false;
        if (SoundManager* sm = SoundManager::Instance()) sm->ResumeBGM();
    }
    layer_.Close();
    engine::CanvasGroup* g = canvasGroup.Get();
    if (!g) {
        gameObject()->SetActive(false);
        return;
    }
    g->interactable = false;  // fading out, it takes no more presses
    engine::tween::Kill(g);
    engine::Ref<engine::GameObject> self = gameObject();
    engine::tween::Fade(g, 0.f, 0.15f).SetEase(engine::Ease::OutCubic).RealTime().OnComplete([self] {
        if (engine::GameObject* go = self.Get()) go->SetActive(false);
    });
}

// The field stays frozen behind the open popup until the next scene replaces it: the
// pause wins over the switch's 1x until the switch is over.
void PopupPause::LeaveFor(const std::string& scene) {
    PlayManager* pm = PlayManager::Instance();
    if (!pm || !pm->CanLoadScene(scene)) return;
    if (musicHeld_) {  // the music goes on into the next scene, as after a plain pause
        musicHeld_ = false;
        if (SoundManager* sm = SoundManager::Instance()) sm->ResumeBGM();
    }
    pm->LoadScene(scene, false);
}

void PopupPause::Click_Home() {
    PlayManager* pm = PlayManager::Instance();
    if (!pm || !pm->CanLoadScene(Data::scene_home)) return;
    PlayEffect(SoundList::sound_common_btn_in);
    CtrGame* game = CtrGame::instance();
    if (ReplayDriver* d = game ? game->driver.Get() : nullptr) {
        d->Leave();
        return;
    }
    LeaveFor(Data::scene_home);
}

void PopupPause::SetWatching() {
    if (engine::GameObject* again = buttonAgain.Get())
        if (auto* b = again->Get<engine::Button>()) b->interactable = false;
    if (engine::Text* t = textHome.Get()) t->SetText("Back");
}

void PopupPause::Click_Again() {
    PlayManager* pm = PlayManager::Instance();
    if (!pm || !pm->CanLoadScene(Data::scene_play)) return;
    if (CtrGame* game = CtrGame::instance(); game && game->IsReplaying()) return;  // not the viewer's
    PlayEffect(SoundList::sound_common_btn_in);
    LeaveFor(Data::scene_play);
    PlayEffect(SoundList::sound_play_sfx_in);
}

void PopupPause::Click_Music_Left_Arrow() {
    const auto* names = MusicNames();
    if (!names || names->empty()) return;
    const int n = static_cast<int>(names->size());
    GameData::SetBgmCount(GameData::BgmCount() - 1);
    // Past either end (a stored index can be out of range) wraps to the last track.
    if (int v = GameData::BgmCount(); v < 0 || v >= n) GameData::SetBgmCount(n - 1);
    ShowMusic();
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayBGM(SoundList::sound_play_bgm(), true);
}

void PopupPause::Click_Music_Right_Arrow() {
    const auto* names = MusicNames();
    if (!names || names->empty()) return;
    const int n = static_cast<int>(names->size());
    GameData::SetBgmCount(GameData::BgmCount() + 1);
    if (int v = GameData::BgmCount(); v >= n || v < 0) GameData::SetBgmCount(0);
    ShowMusic();
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayBGM(SoundList::sound_play_bgm(), true);
}

void PopupPause::ShowMusic() {
    engine::Text* t = textMusic.Get();
    const auto* names = MusicNames();
    if (!t || !names || names->empty()) return;
    // A stored index from another build may be out of range; show the first track then.
    int i = GameData::BgmCount();
    if (i < 0 || i >= static_cast<int>(names->size())) i = 0;
    t->SetText((*names)[static_cast<size_t>(i)]);
}

void PopupPause::SetMusicOnOff(bool value) {
    const engine::Color c = Utility::HexToColor(value ? "dbd5e4" : "3b3253");
    // The track's name sits on the panel itself, which has the greyed colour: dimmed,
    // it stays readable. The arrows sit on their lighter buttons and take the grey.
    if (engine::Text* t = textMusic.Get()) t->color = value ? c : Palette::Muted;
    if (engine::Image* r = imageArrowR.Get()) r->color = c;
    if (engine::Image* l = imageArrowL.Get()) l->color = c;
    if (engine::CanvasGroup* g = musicGroup.Get()) {
        g->interactable = value;
        g->blocksRaycasts = value;
    }
}

}  // namespace game
