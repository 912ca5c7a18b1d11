/*
 * Owns what outlasts a single scene: the common UI layer, the game speed, the current controller
 * and the scene switch itself. A switch runs from LoadScene, which accepts or refuses the request,
 * into LoadSceneCo, which waits for the new scene and then resets speed, camera sounds, counter
 * bar and input for it. The isLoadScene flag spans that whole path and keeps two switches from
 * overlapping.
 */
#include "game/scenes/PlayManager.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scenes.h"
#include "engine/platform/GameServices.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/pool/PoolManager.h"
#include "game/replay/ReplayWatch.h"
#include "game/scenes/CoinGem.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/CtrBase.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {

void PlayManager::OnCreate() {
    SceneCheck();
    Watch();
    if (commonUI) return;
    const engine::Template* t = engine::Assets::Template("CommonUI");
    if (!t) return;  // Assets logged it; the game runs without the common layer
    engine::GameObject* go = engine::CreateFromTemplate(*t, {}, 0);
    if (!go) return;
    commonUI = go->Get<CommonUI>();
    // As a child of the manager the layer stays with it; LoadSceneCo repeats the camera attachment
    // after each switch.
    go->transform()->SetParent(transform(), false);
    if (commonUI) commonUI->AttachToSceneCamera();
}

// The avatar outlives scenes, not the application: its picture belongs to this run's
// renderer, so it goes with the manager.
void PlayManager::OnDestroy() {
    GameData::Avatar.reset();
    Singleton<PlayManager>::OnDestroy();
}

// Adds the component on first use and returns the same one afterwards; OnCreate calls this, so it
// exists early.
ReplayWatch* PlayManager::Watch() {
    if (!watch_) {
        watch_ = gameObject()->Add<ReplayWatch>();
        watch_->manager = this;
    }
    return watch_.Get();
}

void PlayManager::SetCurrentBase(CtrBase* c) { _ctrBase = c; }

void PlayManager::SetIsTouch(bool value) {
    if (commonUI && commonUI->eventSystem) commonUI->eventSystem->SetActive(value);
}

// Makes the same two tests as LoadScene, so true means a request made now would be accepted.
bool PlayManager::CanLoadScene(const std::string& sceneName) const {
    return !isLoadScene && engine::Scenes::IsRegistered(sceneName);
}

void PlayManager::LoadScene(const std::string& sceneName, bool isRefresh) {
    if (isLoadScene) return;  // the first request wins
    if (!engine::Scenes::IsRegistered(sceneName)) {
        // Nothing to switch to: the current scene runs on untouched (time scale included).
        engine::Log::Error("LoadScene: no scene named '" + sceneName + "'");
        return;
    }
    // Set before the routine starts, so a second request in the same frame is already refused.
    isLoadScene = true;
    speed.BeginLoad();
    StartRoutine(LoadSceneCo(sceneName, isRefresh));
}

// The name is taken by value because the routine outlives the call; a reference could dangle after
// the first wait.
engine::Routine PlayManager::LoadSceneCo(std::string sceneName, bool /*isRefresh*/) {
    PoolManager::DestroyAllInactive(false);
    auto load = engine::Scenes::LoadAsync(sceneName);
    while (!load->done) {
        // Activation is held back while progress is below 0.9; from there one more frame passes
        // before it is allowed, and the loop runs on until the load is done.
        if (load->progress < 0.9f) {
            load->allowActivation = false;
            co_await engine::NextFrame();
        } else {
            co_await engine::NextFrame();
            load->allowActivation = true;
            co_await engine::NextFrame();
        }
    }
    SceneCheck();
    // The looping camera sound belongs to the scene just left; clearing the handle keeps the next
    // switch from stopping it again.
    if (cameraCoroutine) {
        isCameraSound = false;
        StopRoutine(cameraCoroutine);
        cameraCoroutine = {};
    }
    isLoadScene = false;
    speed.EndLoad();
    if (commonUI) {
        commonUI->AttachToSceneCamera();
        // Whatever dimmed the bar went with the old scene.
        if (CoinGem* bar = commonUI->_CoinGem.Get()) bar->ResetSize();
    }
    // Runs after each switch, so input turned off in the old scene does not stay off in the new
    // one.
    SetIsTouch(true);
}

// A scene other than these three leaves sceneType at its previous value.
void PlayManager::SceneCheck() {
    const std::string& name = engine::Scenes::Active().name;
    if (name == Data::scene_home) sceneType = SceneType::Home;
    else if (name == Data::scene_play) sceneType = SceneType::Play;
    else if (name == Data::scene_result) sceneType = SceneType::Result;
}

std::string PlayManager::GetSceneName() {
    scene = engine::Scenes::Active().name;
    return scene;
}

void PlayManager::CameraSound() { StartRoutine(CameraSoundCo()); }

engine::Routine PlayManager::CameraSoundCo() {
    int count = engine::Random::Cosmetic().Range(5, 6);  // always 5
    for (int i = 0; i < count; ++i) {
        if (auto* sm = SoundManager::Instance()) sm->PlayEffect(SoundList::sound_gameover_sfx_cameraflash(), 1);
        co_await engine::Seconds(engine::Random::Cosmetic().Range(0.1f, 0.3f));
    }
}

void PlayManager::CameraSoundLoop() {
    isCameraSound = true;
    cameraCoroutine = StartRoutine(CameraSoundLoopCo());
}

engine::Routine PlayManager::CameraSoundLoopCo() {
    // Clearing isCameraSound ends the loop only after the current wait; LoadSceneCo also stops the
    // routine through its handle.
    while (isCameraSound) {
        if (auto* sm = SoundManager::Instance()) sm->PlayEffect(SoundList::sound_gameover_sfx_cameraflash(), 1);
        co_await engine::Seconds(engine::Random::Cosmetic().Range(0.1f, 0.3f));
    }
}

void PlayManager::ShowLeaderboardUI() {
    engine::GameServices* gs = engine::GameServices::Instance();
    if (!gs) return;
    if (gs->IsSignedIn()) {
        gs->ShowLeaderboard();
        return;
    }
    // The client outlives this call; look it up again when the answer comes.
    gs->SignIn([](bool success) {
        if (!success) return;
        if (engine::GameServices* client = engine::GameServices::Instance()) client->ShowLeaderboard();
    });
}

}  // namespace game
