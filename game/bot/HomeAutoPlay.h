#pragma once
// The autoplay bot's part outside the play field (--autoplay): at home it presses Play
// and answers the start panel's offer, on the result screen it goes home (by the button or
// the back key) or plays again, and now and then it leaves a run through the pause popup.
// Placed by the home scene once per run and kept across scene loads, so that a headless
// autoplay run goes round home → play → result → home for as long as it lasts. Its
// choices come from its own stream seeded by --seed, so the play field's random stream
// is the same whatever happens at home. The planning bot could keep one run going for
// hours, so each run started from here is given up at a seeded turn and ends on the
// result screen (an explicit --autoplay-turns wins). Runs opened straight into a scene
// (--scene) never pass home and play to their end, as before.
//
// With --autoplay-watch it also watches: each run's replay from its result screen, and
// every other home stay a replay from the profile page (or a ranking row's run).
//
// Other panels add their visits with AddVisit (at content registration): each home stay
// runs at most one of them before Play is pressed.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class Button;
}

namespace game {

class HomeAutoPlay : public engine::Component {
public:
    using Visit = std::function<engine::Routine(HomeAutoPlay&)>;

    float thinkTime = 0.8f;  // a look at each screen before a press
    // Offers of more turns than this are declined: a resumed run is long, and a loop of
    // runs should come round.
    int longestResume = 100;
    int takeOfferPercent = 50;
    // On the result screen: home by the button, home by the back key, else play again.
    int homeButtonPercent = 40;
    int backKeyPercent = 40;
    // Some runs are left half-way through the pause popup's Home.
    int pauseHomePercent = 15;
    // Each run is given up after this many of its turns (seeded, both ends included), so
    // that the demo keeps coming round every scene.
    int giveUpLeast = 8;
    int giveUpMost = 16;

    static bool Enabled();
    static bool WatchWanted();
    // Starts the home bot once per run when the command line asks for one; it then stays
    // across the scenes.
    static void StartOnce();
    static void AddVisit(std::string name, Visit visit);
    // Clicks an active, interactable button found by name or path; false if there is none.
    static bool Press(const std::string& nameOrPath);
    // Presses a "Watch" button when it offers its replay; false otherwise.
    static bool PressWatch(const std::string& name);
    // A seeded yes with the given chance.
    bool Chance(int percent);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    engine::Routine HomeCo();
    engine::Routine ResultCo();
    engine::Routine PlayCo();
    engine::Routine GiveUpCo(int turns);
    // A trace line for each choice, so that a check can follow what the bot did.
    static void Traced(const std::string& action);
    engine::Routine StartOfferCo();
    // Watches the best run from the profile page, or else, with a score service, the run
    // of the ranking's first row that has one; watchStarted_ says whether it did.
    engine::Routine WatchFromHomeCo();
    engine::Routine WatchFromRankingCo();
    // Frames until `done` or until `seconds` of the machine's clock (a server's answer).
    static engine::Routine WallClockWaitCo(std::function<bool()> done, double seconds);

    struct NamedVisit {
        std::string name;
        Visit visit;
    };
    static std::vector<NamedVisit>& Visits();

    std::mt19937 rng_;
    std::string scene_;
    int homeStays_ = 0;
    bool watchedFromHome_ = false;  // this home stay came back from a watch
    std::string watchPanel_;        // the panel it was watched from, open again
    bool watchStarted_ = false;
};

}  // namespace game
