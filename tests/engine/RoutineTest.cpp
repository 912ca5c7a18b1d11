// Routine timing on the virtual clock, nesting, cancellation and the time scale.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// The routines under test write labels here with the current frame number, so a test can check
// what ran, in which order and on which frame.
struct Recorder : Component {
    std::vector<std::pair<std::string, std::uint64_t>> marks;  // label, frame
    void Mark(const std::string& s) { marks.push_back({s, Time::frame()}); }
    bool Has(const std::string& s) const {
        for (auto& m : marks)
            if (m.first == s) return true;
        return false;
    }
    // Gives the frame of the first mark with this label. A missing label gives 0, which looks like
    // a real frame number, so check Has first.
    std::uint64_t FrameOf(const std::string& s) const {
        for (auto& m : marks)
            if (m.first == s) return m.second;
        return 0;
    }
};

Recorder* MakeRecorder() { return GameObject::Create("rec")->Add<Recorder>(); }

}  // namespace

using engine::testing::Harness;

TEST(Routine, SecondsResumesOnFirstFrameThatReachesTheWait) {
    Harness h({.modules = false});
    auto* r = MakeRecorder();
    h.Frames(1);  // now = 1/60
    double start = Time::now();
    // The lambda captures nothing and takes the recorder as a parameter. Parameters are copied
    // into the coroutine's own frame, whereas captures would live in the temporary lambda, which
    // is gone by the time the routine resumes.
    r->StartRoutine([](Recorder* r) -> Routine {
        co_await Seconds(0.5);
        r->Mark("woke");
    }(r));
    // The routine has already run to its wait inside StartRoutine, so this is the frame in which
    // the wait began.
    std::uint64_t startFrame = Time::frame();
    h.RunUntil([&] { return r->Has("woke"); }, 2);
    // 0.5 s at 1/60 s per frame is exactly 30 frames.
    EXPECT_EQ(r->FrameOf("woke") - startFrame, 30u);
    // The small allowance absorbs rounding from adding up many steps of 1/60 s.
    EXPECT_GE(Time::now() - start + 1e-6, 0.5);
}

TEST(Routine, RunsAtOnceUpToTheFirstWait) {
    Harness h({.modules = false});
    auto* r = MakeRecorder();
    r->StartRoutine([](Recorder* r) -> Routine {
        r->Mark("before");
        co_await NextFrame();
        r->Mark("after");
    }(r));
    // No frame has run since StartRoutine, so this mark can only come from within that call.
    EXPECT_TRUE(r->Has("before"));
    EXPECT_FALSE(r->Has("after"));
    h.Frames(1);
    EXPECT_TRUE(r->Has("after"));
}

TEST(Routine, NestedRoutineRunsToItsEndBeforeTheParentContinues) {
    Harness h({.modules = false});
    auto* r = MakeRecorder();
    auto child = [](Recorder* r) -> Routine {
        r->Mark("child-start");
        co_await Seconds(0.1);
        r->Mark("child-end");
    };
    // The child lambda is passed by value, so the parent's frame holds its own copy and can start
    // it a second time.
    r->StartRoutine([](Recorder* r, auto child) -> Routine {
        co_await child(r);
        r->Mark("parent-after");
        co_await child(r);
        r->Mark("done");
    }(r, child));
    // Two child waits of 0.1 s fit easily into half a second, so the whole sequence has finished.
    h.Seconds(0.5);
    std::vector<std::string> order;
    for (auto& m : r->marks) order.push_back(m.first);
    EXPECT_EQ(order, (std::vector<std::string>{"child-start", "child-end", "parent-after", "child-start",
                                               "child-end", "done"}));
    // The parent resumes in the same frame in which the child ends; nesting costs no extra frame.
    // FrameOf looks at the first mark of each label, so this compares the first round.
    EXPECT_EQ(r->FrameOf("child-end"), r->FrameOf("parent-after"));
}

TEST(Routine, UntilAndWhileWaitForTheirCondition) {
    Harness h({.modules = false});
    auto* r = MakeRecorder();
    bool flag = false;
    r->StartRoutine([](Recorder* r, bool* f) -> Routine {
        co_await Until([f] { return *f; });
        r->Mark("until");
        co_await While([f] { return *f; });
        r->Mark("while");
    }(r, &flag));
    h.Frames(5);
    EXPECT_FALSE(r->Has("until"));
    flag = true;
    h.Frames(1);
    EXPECT_TRUE(r->Has("until"));
    // The flag is still true, so the routine stays in its While wait however many frames pass.
    h.Frames(3);
    EXPECT_FALSE(r->Has("while"));
    flag = false;
    h.Frames(1);
    EXPECT_TRUE(r->Has("while"));
}

TEST(Routine, StopsWhenTheObjectIsDeactivatedOrDestroyed) {
    Harness h({.modules = false});
    auto* a = MakeRecorder();
    auto* b = MakeRecorder();
    auto loop = [](Recorder* r) -> Routine {
        for (;;) {
            co_await NextFrame();
            r->Mark("tick");
        }
    };
    a->StartRoutine(loop(a));
    b->StartRoutine(loop(b));
    h.Frames(2);
    a->gameObject()->SetActive(false);
    Destroy(b->gameObject());
    // Read right after the deactivation, before another frame, so that even one late tick would
    // show. From here on b must not be touched.
    size_t aTicks = a->marks.size();
    h.Frames(5);
    EXPECT_EQ(a->marks.size(), aTicks);
    // Both ways of stopping must remove the routine from the scheduler, not merely keep it from
    // resuming.
    EXPECT_EQ(RoutineScheduler::Instance().Count(), 0u);
    // Reactivating does not bring the old routine back.
    a->gameObject()->SetActive(true);
    h.Frames(3);
    EXPECT_EQ(a->marks.size(), aTicks);
}

TEST(Routine, StopRoutineFromInsideItselfIsSafe) {
    Harness h({.modules = false});
    auto* r = MakeRecorder();
    RoutineHandle handle;
    // The handle is passed by address because it is assigned only after StartRoutine returns, when
    // the body has already run to its first wait. That wait makes sure *hd is filled in before it
    // is read.
    handle = r->StartRoutine([](Recorder* r, RoutineHandle* hd) -> Routine {
        co_await NextFrame();
        r->StopRoutine(*hd);
        r->Mark("after-stop");  // runs to the next wait, then the frame is freed
        co_await NextFrame();
        r->Mark("never");
    }(r, &handle));
    h.Frames(4);
    EXPECT_TRUE(r->Has("after-stop"));
    EXPECT_FALSE(r->Has("never"));
}

TEST(Routine, TimeScaleZeroFreezesSecondsButNotRealSeconds) {
    Harness h({.modules = false});
    auto* r = MakeRecorder();
    r->StartRoutine([](Recorder* r) -> Routine {
        co_await Seconds(0.2);
        r->Mark("game");
    }(r));
    r->StartRoutine([](Recorder* r) -> Routine {
        co_await RealSeconds(0.2);
        r->Mark("real");
    }(r));
    float value = 0;
    // RealTime puts this tween on the unscaled clock; the one below stays on game time for
    // comparison.
    tween::ToFloat([&] { return value; }, [&](float v) { value = v; }, 1.f, 0.2f).RealTime();
    float scaled = 0;
    tween::ToFloat([&] { return scaled; }, [&](float v) { scaled = v; }, 1.f, 0.2f);
    Time::SetScale(0);
    // Half a second is more than twice the 0.2 s waits, yet at scale 0 only the real-time routine
    // and tween may finish.
    h.Seconds(0.5);
    EXPECT_TRUE(r->Has("real"));
    EXPECT_FALSE(r->Has("game"));
    EXPECT_FLOAT_EQ(value, 1.f);
    EXPECT_FLOAT_EQ(scaled, 0.f);
    Time::SetScale(1);
    // The game-time wait and tween still need their full 0.2 s, since none of the paused time
    // counted towards them.
    h.Seconds(0.3);
    EXPECT_TRUE(r->Has("game"));
    EXPECT_FLOAT_EQ(scaled, 1.f);
}
