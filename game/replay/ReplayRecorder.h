#pragma once
// Records the run being played: its seed and start, each input on the fixed step it took
// effect on, a check after every volley and the outcome. The input handlers tell it what
// went through (the launcher's shot, the rocket's lane, the call-back button, the continue
// taken or declined), so every way of playing — pointer, keys, a bot — is recorded alike.
// Also present while a replay is watched or verified: the driver compares what it records
// with the file.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "game/replay/Replay.h"

namespace game {

class ReplayRecorder : public engine::Component {
public:
    // False while a replay is watched or verified: the re-play is not written again.
    bool writes = true;

    // The run starts (after the turn loop has read a saved run, if it resumes one).
    void Begin(std::uint64_t seed, bool resumed, int turn, int score, int balls);
    // Fixed steps of the play scene completed before an input given now takes effect.
    std::uint32_t Step() const;

    void Shot(float aim);
    void Rocket(int lane);
    void CallBack();
    void ContinueTaken();
    void Declined();
    void Landed();  // the volley's first ball reached the launcher line
    // A volley hands over to the next turn: what it left.
    void VolleyEnded();
    // The run is over: the outcome is claimed and, when this recorder writes, the file is
    // written (once) beside the player store. Returns the outcome.
    Replay::Outcome Finish();

    const Replay& replay() const { return replay_; }
    bool finished() const { return finished_; }
    // What the run stands at now (turn, score, bricks broken, highest combo).
    Replay::Outcome Current() const;
    // The digest of the bricks and pickups on the field, in row order.
    static std::uint32_t FieldDigest();

protected:
    void OnCreate() override;

private:
    void Add(Replay::Kind kind, std::uint32_t value);
    void Write();

    Replay replay_;
    std::uint64_t base_ = 0;
    std::int64_t landing_ = -1;
    int highestCombo_ = 0;
    bool finished_ = false;
};

}  // namespace game
