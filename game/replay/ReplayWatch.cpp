/*
 * Switches the game into watching a replay file and back again. Watch checks the file, saves the
 * manager's run figures, hands the replay to ReplayMode and loads the play scene. Leave restores
 * those figures, notes the screen the viewer came from and loads the scene that holds it. That
 * screen then calls TakeReturn to learn that it is being reopened after a watch and not entered
 * afresh.
 */
#include "game/replay/ReplayWatch.h"

#include "engine/core/Trace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/data/Data.h"
#include "game/replay/ReplayFormat.h"
#include "game/replay/ReplayMode.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {

const char* ReplayWatch::NameOf(Screen s) {
    switch (s) {
        case Screen::Result: return "result";
        case Screen::Profile: return "profile";
        case Screen::Ranking: return "ranking";
        case Screen::None: break;
    }
    return "home";
}

// Reads and checks the complete file and throws the result away, so each call costs a full read.
// It suits a screen's set-up, not every frame.
bool ReplayWatch::Playable(const std::string& path) {
    if (path.empty()) return false;
    Replay replay;
    std::string error;
    return ReplayFormat::ReadFile(path, replay, error);
}

void ReplayWatch::Offer(engine::GameObject* holder, const ReplayWatch* watch, const std::string& path) {
    if (engine::Button* b = holder ? holder->GetInChildren<engine::Button>(true) : nullptr)
        b->interactable = watch && Playable(path);
}

bool ReplayWatch::WatchOrToast(const std::string& path, Screen from) {
    std::string error;
    if (Watch(path, from, error)) {
        if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(SoundList::sound_common_btn_in, 1);
        return true;
    }
    PlayManager* pm = manager.Get();
    if (CommonUI* ui = pm ? pm->commonUI.Get() : nullptr) ui->SetToast(error, 1.5f);
    return false;
}

bool ReplayWatch::Watch(const std::string& path, Screen from, std::string& error) {
    PlayManager* pm = manager.Get();
    // Tested before anything is changed, so a refused watch leaves the figures and the mode as
    // they were.
    if (!pm || !pm->CanLoadScene(Data::scene_play)) {
        error = "The replay cannot start now";
        return false;
    }
    auto replay = std::make_shared<Replay>();
    std::string why;
    if (path.empty() || !ReplayFormat::ReadFile(path, *replay, why)) {
        engine::Log::Warning("Watch: " + (path.empty() ? std::string("no replay file") : why));
        error = "This replay cannot be played";
        return false;
    }
    // The values are matched by position to the fields of RunFigures: all-clears come before lucky
    // bonuses. A reordered field there must be reordered here too.
    saved_ = {pm->score, pm->turn, pm->countPlay, pm->countBreakeBrick, pm->countAllClear, pm->countLuckyBonus,
              pm->countHighestCombo};
    from_ = from;
    returned_ = Screen::None;
    watching_ = true;
    // Must come before LoadScene, because the play scene's set-up takes the mode.
    ReplayMode::Set(ReplayMode::Kind::Watch, replay);
    ReplayMode::SetQuitAfterWatch(false);
    pm->SetIsTouch(false);  // the switch turns it back on
    engine::Trace::Event("watch", {{"op", "start"}, {"from", NameOf(from)}, {"path", path},
                                   {"turn", replay->claim.turn}, {"score", replay->claim.score}});
    pm->LoadScene(Data::scene_play, false);
    return true;
}

void ReplayWatch::Leave() {
    PlayManager* pm = manager.Get();
    if (!watching_ || !pm) return;
    // Only the result screen has a scene of its own here; Profile and Ranking both go back through
    // the home scene.
    const std::string& scene = from_ == Screen::Result ? Data::scene_result : Data::scene_home;
    // Returns with watching_ still true, so a later call can try again once a switch is possible.
    if (!pm->CanLoadScene(scene)) return;
    watching_ = false;
    // The figures go back before the scene loads, because the result screen reads them from the
    // manager in its set-up.
    pm->score = saved_.score;
    pm->turn = saved_.turn;
    pm->countPlay = saved_.countPlay;
    pm->countBreakeBrick = saved_.breaks;
    pm->countAllClear = saved_.allClear;
    pm->countLuckyBonus = saved_.lucky;
    pm->countHighestCombo = saved_.highestCombo;
    returned_ = from_;
    engine::Trace::Event("watch", {{"op", "back"}, {"to", NameOf(from_)}});
    pm->LoadScene(scene, false);
}

ReplayWatch::Screen ReplayWatch::TakeReturn() {
    const Screen s = returned_;
    // Cleared on reading, so a later ordinary opening of the screen isn't taken for a return.
    returned_ = Screen::None;
    return s;
}

}  // namespace game
