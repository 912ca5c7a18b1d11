#pragma once
// The result scene's controller ("4_Result"): shows the finished run, celebrates a new
// best, turns the run into experience, levels and coins, sometimes shows an
// interstitial advert, then offers home, a fresh run, or a replay after a rewarded
// advert. Not a CtrBase.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
class Text;
class Slider;
}  // namespace engine

namespace game {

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

    void ClickReplay();
    void Click_Home();
    void Click_Play();
    void RePlay();
    void GetExp(float addexp);
    void LevelUp();
    void GetCoin(int value);
    void SetADs();

    // The run's rewards, in single precision in the order the show adds them.
    static float ExpReward(int turn, int score, int lucky, int allClear);
    static int CoinReward(int turn, int score, int lucky, int allClear);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Routine ShowResultCo();
};

}  // namespace game
