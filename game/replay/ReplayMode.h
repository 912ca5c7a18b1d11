#pragma once
// What the next play scene does with a replay: nothing (a run is played and recorded),
// watch one (--replay, or "Watch" on the result screen and the profile page) or verify
// one (--verify). Set before the play scene loads; the scene's set-up takes it.
#include <memory>
#include <string>

#include "game/replay/Replay.h"

namespace game {

class ReplayMode {
public:
    enum class Kind { None, Watch, Verify };

    // How a verification ended, for --verify to print.
    struct Verdict {
        bool done = false;
        bool equal = false;
        Replay::Outcome outcome;
        std::int64_t diffStep = -1;  // -1: no difference
        std::string diffWhat;
    };

    static void Set(Kind kind, std::shared_ptr<const Replay> replay) {
        kind_ = replay ? kind : Kind::None;
        replay_ = std::move(replay);
    }
    static Kind kind() { return kind_; }
    static const std::shared_ptr<const Replay>& replay() { return replay_; }
    // A watched replay that ends goes home unless the binary was started to show only it.
    static bool quitAfterWatch() { return quitAfterWatch_; }
    static void SetQuitAfterWatch(bool on) { quitAfterWatch_ = on; }
    static Verdict& verdict() {
        static Verdict v;
        return v;
    }

private:
    static inline Kind kind_ = Kind::None;
    static inline std::shared_ptr<const Replay> replay_;
    static inline bool quitAfterWatch_ = false;
};

}  // namespace game
