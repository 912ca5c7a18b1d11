#pragma once
// Watching a replay from inside the game: the one door that the screens offering it use
// (the result screen, the profile page, the ranking's rows). It reads the file, keeps the
// run figures that the play scene resets, plays the replay in the play scene as --replay
// does (ReplayDriver: pause and fast-forward are the viewer's, nothing else is), and when
// the replay ends or the viewer leaves through the pause popup, goes back to the screen
// it came from with those figures as they were. A watched run records no replay, pays
// nothing, counts in no statistic and is reported nowhere.
//
// Lives on the PlayManager's object, which outlives the scenes; a screen takes it at its
// scene's set-up (PlayManager::Watch()) and a missing one simply offers nothing to watch.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class PlayManager;

class ReplayWatch : public engine::Component {
public:
    enum class Screen { None, Result, Profile, Ranking };

    // The manager whose scene switches and run figures the watch uses.
    engine::Ref<PlayManager> manager;

    // Starts watching the replay in `path`. False, with `error` set to a line fit for a
    // toast, when the file is not a sound replay or another scene switch is under way.
    bool Watch(const std::string& path, Screen from, std::string& error);
    // The same, saying in a toast why not when it cannot start.
    bool WatchOrToast(const std::string& path, Screen from);
    // Whether `path` holds a replay that would play (offers of it are disabled otherwise).
    static bool Playable(const std::string& path);
    // Makes the button on or under `holder` offer `path` only when `watch` can play it.
    static void Offer(engine::GameObject* holder, const ReplayWatch* watch, const std::string& path);
    // The watched replay is over, or the viewer leaves it: back where it came from. Does
    // nothing when no watch is under way.
    void Leave();
    // Asked once by the screen that opens after a watch: the screen the watch came back
    // to, then None until the next watch ends.
    Screen TakeReturn();
    bool watching() const { return watching_; }

    static const char* NameOf(Screen s);

private:
    // What the play scene resets and the screen left behind still shows.
    struct RunFigures {
        int score = 0, turn = 0, countPlay = 0;
        int breaks = 0, allClear = 0, lucky = 0, highestCombo = 0;
    };

    RunFigures saved_;
    Screen from_ = Screen::None;
    Screen returned_ = Screen::None;
    bool watching_ = false;
};

}  // namespace game
