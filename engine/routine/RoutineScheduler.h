#pragma once
// Runs every started routine once per frame. Removal during the run is marked and
// applied after the routine yields, so a routine may stop itself or its owner.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    static RoutineScheduler& Instance();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle h);
    void StopAllOf(const Component* owner);
    bool IsRunning(RoutineHandle h) const;
    void Tick();       // once per frame
    void TickFixed();  // at the end of each fixed step: the step waits that are due
    void Clear();
    size_t Count() const;

private:
    struct Entry {
        std::uint64_t id;
        const Component* owner;
        Ref<Component> ownerRef;
        Routine::Handle h;
        bool stopped = false;
        bool running = false;
    };
    static bool Ready(Routine::Handle innermost);
    void Resume(Entry& e);  // runs the innermost routine until it waits again
    void Free(Entry& e);
    void Run(bool fixedPass);

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> added_;  // started during Tick
    std::vector<std::unique_ptr<Entry>> spare_;  // finished, ready for reuse
    std::uint64_t nextId_ = 1;
    bool ticking_ = false;
};

}  // namespace engine
