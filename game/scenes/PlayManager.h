#pragma once
// Lives as long as the application: switches scenes, owns the common UI layer, and
// carries the current run's figures from the play scene to the result screen.
#include <string>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/data/PlayCounts.h"
#include "game/scenes/GameSpeed.h"
#include "game/scenes/SceneType.h"
#include "game/core/Singleton.h"

namespace game {

class CommonUI;
class CtrBase;
class PanelBase;
class ReplayWatch;

class PlayManager : public Singleton<PlayManager> {
public:
    SceneType sceneType = SceneType::None;
    bool isLoadScene = false;
    int score = 0;
    int turn = 0;
    bool isSaveGameStart = false;
    bool isFade = false;
    int countPlay = 0;
    int countBreakeBrick = 0;
    int countAllClear = 0;
    int countLuckyBonus = 0;
    int countHighestCombo = 0;
    // The best score before the run that the result screen shows (set by it), so that the
    // screen shown again after a watched replay still knows whether the run was a new best.
    int bestBefore = 0;
    PlayCounts counts() const {
        return {countPlay, countBreakeBrick, countAllClear, countLuckyBonus, countHighestCombo};
    }
    bool isPopupOn = false;
    engine::Ref<PanelBase> panelBase;
    engine::Ref<CommonUI> commonUI;
    // The door to watching a replay, on this object; the screens take it at their scene's
    // set-up (which may run before this manager's OnCreate).
    ReplayWatch* Watch();
    std::string scene;  // the active scene's name as last looked up
    engine::Ref<CtrBase> _ctrBase;
    engine::RoutineHandle cameraCoroutine;
    bool isCameraSound = false;
    GameSpeed speed;  // the one writer of the time scale

    CtrBase* currentBase() const { return _ctrBase.Get(); }
    void SetCurrentBase(CtrBase* c);

    // True switches UI input on (the common UI layer's input dispatcher), false off.
    void SetIsTouch(bool value);

    // Begins the switch to a scene; dropped while another switch is under way, and for a
    // scene that does not exist (logged). A dropped request changes nothing at all.
    void LoadScene(const std::string& sceneName, bool isRefresh);
    // Whether LoadScene would switch now: callers that sound or lock input around a
    // switch ask first, so that a dropped one leaves no trace.
    bool CanLoadScene(const std::string& sceneName) const;
    engine::Routine LoadSceneCo(std::string sceneName, bool isRefresh);
    void SceneCheck();
    std::string GetSceneName();
    void CameraSound();
    void CameraSoundLoop();
    void ShowLeaderboardUI();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Ref<ReplayWatch> watch_;
    engine::Routine CameraSoundCo();
    engine::Routine CameraSoundLoopCo();
};

}  // namespace game
