#pragma once
// One fired rocket (template "Play/Roket", the pool key CtrPool::pRoket): flies up for
// 3 s through every brick it touches, then goes back to its pool.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Body;
class Collider;
}  // namespace engine

namespace game {

class Roket : public engine::Component {
public:
    engine::Ref<engine::Body> rb;  // looked up on first use
    bool isDestory = false;        // already back in its pool

    // Launches a freshly spawned rocket.
    void SetRoket();

    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Routine TimerCo();
    engine::RoutineHandle timer_;
};

}  // namespace game
