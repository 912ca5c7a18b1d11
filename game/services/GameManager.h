#pragma once
// Applies the game's system settings (frame rate, one touch, screen never sleeps, the
// stored language code) whenever a scene controller starts, and signs the player in.
#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"

namespace game {

class GameManager : public Singleton<GameManager> {
public:
    // Runs the whole set-up on every call; the Localpush is attached on the first only.
    void Initialized();
    // Signs the player in to the game services; a failure is shown as a toast.
    void LogIN();

protected:
    void OnStart() override;

private:
    engine::Routine StartCo();
};

}  // namespace game
