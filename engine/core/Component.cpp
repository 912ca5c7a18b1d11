/*
 * Moves a component through its life: Create once, then RefreshLive whenever a condition for being
 * live changes, then RunStart from the world's start queue. RefreshLive works out the live state
 * afresh and acts only on a change, so it can be called freely; before Create it does nothing.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return go_->transform(); }
const std::string& Component::name() const { return go_->name(); }

void Component::OnFixedUpdate() { World::Instance().Lacks(this, World::kFixedUpdate); }
void Component::OnUpdate() { World::Instance().Lacks(this, World::kUpdate); }
void Component::OnLateUpdate() { World::Instance().Lacks(this, World::kLateUpdate); }
// The bits add up: lacking collision (1) and trigger stay (4) gives 5.
void Component::OnCollision(const Collision&) { lacksContact_ |= kCollisionCall; }
void Component::OnTriggerEnter(Collider*) { lacksContact_ |= kTriggerEnterCall; }
void Component::OnTriggerStay(Collider*) { lacksContact_ |= kTriggerStayCall; }
void Component::OnTriggerExit(Collider*) { lacksContact_ |= kTriggerExitCall; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    RefreshLive();
}

void Component::Create() {
    if (created_) return;
    created_ = true;
    OnCreate();
}

void Component::RefreshLive() {
    bool want = created_ && enabled_ && go_->activeInHierarchy() && !destroyRequested_;
    if (want == live_) return;
    // Stored before the callbacks, so an OnEnable that disables its own component re-enters here
    // and gets its OnDisable.
    live_ = want;
    World::Instance().Refresh(this);
    if (want) {
        OnEnable();
        if (!started_ && !startQueued_) {
            startQueued_ = true;
            World::Instance().QueueStart(this);
        }
    } else {
        RoutineScheduler::Instance().StopAllOf(this);
        OnDisable();
    }
}

void Component::RunStart() {
    // Cleared even when the start is dropped because the component is no longer live; the next
    // RefreshLive that makes it live can then queue it again.
    startQueued_ = false;
    if (started_ || !live_) return;
    started_ = true;
    World::Instance().Refresh(this);
    OnStart();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!live_) return {};  // an inactive object runs no routines
    ++routineCount_;
    return RoutineScheduler::Instance().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    RoutineScheduler::Instance().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() { RoutineScheduler::Instance().StopAllOf(this); }

}  // namespace engine
