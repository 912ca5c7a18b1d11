#pragma once
// Plays a replay back in the play scene: each recorded input is given to the same handler
// that took it in the run (the launcher's shot with the exact aim, the rocket's lane, the
// call-back, the continue taken or declined), between the same two fixed steps. Every
// check the re-play's own recorder takes is compared with the file's; the first that
// differs, an input the game refuses, or an outcome other than the claim is where the
// re-play went its own way. Verifying, it ends the app with the verdict; watching, it
// leaves the run for home when it is over.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/replay/Replay.h"

namespace game {

class ReplayRecorder;
class ReplayWatch;

class ReplayDriver : public engine::Component {
public:
    std::shared_ptr<const Replay> replay;
    engine::Ref<ReplayRecorder> recorder;
    bool verify = false;
    // Watching from a screen of the game: where the watch goes back to.
    engine::Ref<ReplayWatch> watch;
    // After the last input the run must end within this many steps (10 minutes of play).
    static constexpr std::uint32_t kTailSteps = 30000;

    // The turn loop's run is over (instead of the result scene).
    void RunEnded();
    bool ended() const { return ended_; }
    // The viewer leaves (the end of the replay, or the pause popup's Home): back to the
    // screen the watch came from, or home; --replay alone quits.
    void Leave();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void BeforeStep();
    bool Apply(const Replay::Event& e, std::string& refused);
    void CompareChecks();
    void Differ(std::int64_t step, const std::string& what);
    void Stop();
    void BlockPlayerInput();
    engine::Routine LeaveCo();

    std::size_t next_ = 0;       // the next event of the file to apply
    std::size_t fileCheck_ = 0;  // the next check of the file to compare
    std::size_t seen_ = 0;       // events of our recorder already looked at
    std::uint32_t lastStep_ = 0;
    bool ended_ = false;
};

}  // namespace game
