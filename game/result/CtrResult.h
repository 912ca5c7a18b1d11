#pragma once
// The result scene's controller ("4_Result"): shows the finished run, celebrates a new
// best, turns the run into experience, levels and coins, sometimes shows an
// interstitial advert, then offers home, a fresh run, or a replay after a rewarded
// advert; the run just played and the best run can be watched again ("Watch"), after
// which the screen comes back as it was left, without paying the run a second time.
// Not a CtrBase.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
class Text;
class Slider;
}  // namespace engine

namespace game {

class ReplayWatch;

class CtrResult : public engine::Component {
public:
    engine::Ref<engine::GameObject> buttonHome;
    engine::Ref<engine::GameObject> buttonPlay;
    engine::Ref<engine::Text> textScore;
    engine::Ref<engine::Text> textBestScore;
    engine::Ref<engine::Text> textTurn;
    engine::Ref<engine::GameObject> objRibon;
    int score = 0;
    int bestScore = 0;  // the best before this run; counted up on a new best
    int turn = 0;
    bool isReplay = false;
    engine::Ref<engine::GameObject> coinObject;
    engine::Ref<engine::Text> textCoin;
    bool sliderAnim = false;      // one experience-bar segment is running
    engine::Ref<engine::Text> levelupText;
    engine::Ref<engine::Slider> slideExpBar;
    engine::Ref<engine::Text> textLv;
    bool isExpAnimation = false;  // the whole experience animation is running
    bool isShow = false;          // the show is running; the back key waits for it
    // The replay control (watch an advert, resume the run); grows in with buttonPlay.
    engine::Ref<engine::GameObject> buttonReplay;
    // "Watch" the run just played and the best run, each with its caption; they grow in
    // with the other buttons and are disabled when their replay is missing or damaged.
    engine::Ref<engine::GameObject> buttonWatchLast;
    engine::Ref<engine::GameObject> buttonWatchBest;
    engine::Ref<ReplayWatch> watch;

    void ClickReplay();
    void Click_Home();
    void Click_Play();
    void RePlay();
    void GetExp(float addexp);
    void LevelUp();
    void GetCoin(int value);
    void SetADs();
    void Click_Watch(bool best);
    // Shown again after a watched replay: the figures as they were left, nothing paid.
    bool revisit() const { return revisit_; }

    // The run's rewards, in single precision in the order the show adds them.
    static float ExpReward(int turn, int score, int lucky, int allClear);
    static int CoinReward(int turn, int score, int lucky, int allClear);

    // One segment of the experience bar: experience `add` on top of `exp` at `level`
    // either completes the level (levelUp, with what is left over) or fills the bar to exp.
    // The last level never completes: the bar stops full.
    struct ExpStep {
        bool levelUp = false;
        float remainder = 0;  // levelUp: carried into the next level
        float exp = 0;        // otherwise: the experience after the segment
    };
    static ExpStep StepExp(int level, float exp, float add);

    // The finished run's whole outcome, computed and stored in one transaction when the
    // screen is created; the show then animates from the old figures to the new ones.
    struct Outcome {
        int oldBest = 0;
        int oldLevel = 1, newLevel = 1;
        float oldExp = 0, newExp = 0;
        bool earned = false;  // the run broke a brick: experience and coins
        float expGain = 0;
        int coinGain = 0;
    };
    static Outcome CommitRun(int score, int turn, int breaks, int lucky, int allClear);
    const Outcome& outcome() const { return outcome_; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Routine ShowResultCo();
    void ShowAgain();
    void OfferWatch();

    Outcome outcome_;
    // The figures the show displays: the stored ones before the run, moved on segment by
    // segment until they meet what CommitRun stored.
    int shownLevel_ = 1;
    float shownExp_ = 0;
    bool revisit_ = false;
    std::string lastReplay_, bestReplay_;
};

}  // namespace game
