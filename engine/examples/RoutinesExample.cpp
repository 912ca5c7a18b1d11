// Shows: a routine that waits on game and real time, a nested routine, and tweens
// with eases, loops and a completion callback. Scene "examples/Routines".
#include "engine/core/Trace.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"

namespace engine::examples {
namespace {

class Pulser : public Component {
protected:
    void OnStart() override {
        tween::Scale(transform(), 1.5f, 0.5f).SetEase(Ease::InOutSine).Loops(-1, LoopType::Yoyo);
        tween::Rotate(transform(), -360.f, 2.f).SetEase(Ease::Linear).Loops(-1);
        StartRoutine(TickCo());
    }

private:
    Routine BeatCo(int n) {
        co_await Seconds(0.25);
        Trace::Event("beat", {{"n", n}});
    }
    Routine TickCo() {
        for (int n = 1;; ++n) {
            co_await BeatCo(n);
            co_await Seconds(0.75);
            Log::Info("tick " + std::to_string(n) + " at " + std::to_string(Time::now()));
        }
    }
};

}  // namespace

void RegisterRoutinesExample() {
    Scenes::Register("examples/Routines", [] {
        auto* go = GameObject::Create("Pulser");
        go->Add<Pulser>();
    });
}

}  // namespace engine::examples
