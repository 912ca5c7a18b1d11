#pragma once
// The launcher at the bottom of the field. It owns the volley: how many balls it holds,
// where the next volley starts, which balls are in flight and which pickups were
// collected on the way. It fires the balls one after another, waits until every one is
// back, counts the collected pickups and hands over to the turn loop.
//
// The launch point is the aim line's own object: its position is where the balls start,
// its rotation (set by the aim input) the direction they take.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
class ParticleBurst;
class WorldText;
struct Template;
}  // namespace engine

namespace game {

class Ball;
class BlockBase;
class GuideLine;

class Player : public engine::Component {
public:
    static Player* instance();

    engine::Ref<GuideLine> guideLine;
    engine::Ref<engine::GameObject> center;  // the launch-point marker, showing the skin
    engine::Vec3 nextPosition{};
    std::vector<engine::Ref<Ball>> activeBall;
    std::vector<engine::Ref<BlockBase>> addBallBlock;
    bool isFirst = false;
    engine::Ref<engine::GameObject> shotRot;
    bool isReturnBall = false;
    engine::Ref<engine::ParticleBurst> fxGet;
    engine::Ref<engine::WorldText> textGetBallCount;
    std::vector<const engine::Template*> balls;  // one per skin, by skin number
    const engine::Template* selectBall = nullptr;
    int ballMaxCount = 1;

    // Balls left in the launcher; the setter keeps the HUD's count with it.
    int ballCount() const { return ballCount_; }
    void SetBallCount(int n);

    void SetData();
    void ShotBall();
    void SetNextPositionX(float posX);
    void ReturnBall();
    void ContinuePlayer();

    engine::Routine ShotBallCo();
    engine::Routine CheckTurnCo();
    engine::Routine ReadyPlayerCo();
    engine::Routine ContinuePlayerCo();
    engine::Routine ReturnBallCo();

    // The floating "+N" of collected balls, beside the launch point away from the count.
    void ShowGainedBalls(int n);

protected:
    void OnFixedUpdate() override;

private:
    int ballCount_ = 1;
    double shotTime_ = 0;  // game time of the last shot, for the volley's trace
    void LaunchOne();
    void ShowBallCount(bool visible, float duration);
    // Collected pickups fly to the launch point; true for the sounds of the gathering.
    void GatherPickups(float duration, bool sounds);
    void CreditPickups();

    // The volley's launch schedule runs on the physics clock, so that what the balls do
    // depends neither on the frame rate nor on the game speed.
    bool launching_ = false;
    int launched_ = 0;
    int launchStep_ = 0;  // fixed steps since the first launch
    engine::Vec3 launchPoint_{};

    static inline engine::Ref<Player> _instance;
};

}  // namespace game
