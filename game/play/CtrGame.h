#pragma once
// The play scene's controller: the turn number, the turn's points and combo, the input
// lock, and the run's game-over and continue state. It sequences the start of the scene,
// the advance from one turn to the next, game over and the continue; the launcher, the
// block field and the HUD do the moving and the showing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/scenes/CtrBase.h"

namespace engine {
class AudioSource;
class AudioClip;
}  // namespace engine

namespace game {

class TiltCamera;
class ButtonRocket;
class ReplayRecorder;
class ReplayDriver;

class CtrGame : public CtrBase {
public:
    // The controller of the loaded play scene, or null outside it.
    static CtrGame* instance();

    std::vector<std::string> MusicNames;  // offered by the pause popup's music chooser
    bool isStart = false;
    bool isGameOver = false;
    bool isLock = true;
    int turnScore = 0;
    int turnCount = 1;
    bool isContinue = false;
    int comboCount = 0;
    engine::Ref<TiltCamera> tiltCamera;
    engine::Ref<ButtonRocket> _ButtonRocket;
    bool isAllClear = false;
    int num = 0;  // clicks sounding now, 0 to 3
    engine::Ref<engine::AudioSource> audio;
    std::shared_ptr<engine::AudioClip> clip;
    // The run's record, and the replay being played back instead of a player, if any.
    engine::Ref<ReplayRecorder> recorder;
    engine::Ref<ReplayDriver> driver;

    // Aiming, firing and the rocket are refused while this is true.
    bool IsLock() const;
    void SetIsLock(bool value) { isLock = value; }

    void NextTurn();
    void NextTurnMoveEnd();
    void GameOver();
    void Continue();
    // The run is over for good: its replay is written and the result scene loads (a
    // replay being played back ends there instead).
    void EndRun();
    bool IsReplaying() const { return static_cast<bool>(driver); }
    // Re-played headless to check a replay (--verify): nothing is drawn or heard.
    bool IsVerifying() const;
    // The launch and bounce click; at most three sound at once, the rest are dropped.
    void ShotSound();

protected:
    // Both of the base's steps are replaced: the play scene is not the manager's current
    // controller, and the HUD already makes sure the game manager exists.
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Routine StartCo();
    engine::Routine NextTurnCo();
    engine::Routine ContinueCo();
    void TraceTurn();

    // When each sounding click ends (game time); the release of a click is a deadline
    // checked every frame rather than a routine per click, so bounces cost nothing.
    struct Click {
        double end = 0;
        std::uint64_t frame = 0;
        bool on = false;
    };
    Click clicks_[3];
    bool resumed_ = false;  // the run started from a saved turn and score

    static inline engine::Ref<CtrGame> _instance;
};

}  // namespace game
