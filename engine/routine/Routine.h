#pragma once
// Routines: C++20 coroutines resumed by the engine once per frame, after OnUpdate.
//
//   engine::Routine Foo::BlinkCo() {
//       co_await engine::Seconds(0.5f);   // scaled game time
//       co_await OtherCo();               // runs the nested routine to its end
//   }
//   auto h = StartRoutine(BlinkCo());     // owned by this component
//
// A Routine is lazy and move-only; StartRoutine runs it at once up to its first wait.
// A routine's frame is freed when it ends or is stopped, so `this` never dangles.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, Until, While, Child, Steps };

struct RoutinePromise;

class [[nodiscard]] Routine {
public:
    using promise_type = RoutinePromise;
    using Handle = std::coroutine_handle<RoutinePromise>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    ~Routine() { Reset(); }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool Valid() const { return static_cast<bool>(h_); }
    bool Done() const;
    Handle Release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it to its end (nested routine).
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    void await_suspend(std::coroutine_handle<RoutinePromise> parent);
    void await_resume() const noexcept {}

private:
    void Reset();
    Handle h_;
};

struct RoutinePromise {
    WaitKind wait = WaitKind::None;
    std::uint64_t sinceFrame = 0;      // a wait never ends in the frame it began
    double wakeAt = 0;                 // for Seconds / RealSeconds
    std::uint64_t wakeFrame = 0;       // for NextFrame
    std::uint64_t wakeStep = 0;        // for FixedSeconds / NextStep
    std::function<bool()> pred;        // for Until / While
    std::coroutine_handle<RoutinePromise> child;   // innermost wait lives there
    std::coroutine_handle<RoutinePromise> parent;  // resumed when this one ends

    // Frames come from free lists by size, so a pool's despawn timer or a camera shake
    // started during play allocates nothing once the same routine has run before.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
};

// --- awaitables -------------------------------------------------------------
struct Seconds {
    explicit Seconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const;
    void await_resume() const noexcept {}
};
// Real time: unaffected by the time scale (runs while the game is paused).
struct RealSeconds {
    explicit RealSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const;
    void await_resume() const noexcept {}
};
// Game time counted in fixed steps: resumes inside the fixed step in which the time has
// passed (after its physics and contacts), so the wait is the same number of physics
// steps at any frame rate and speed. What decides a run waits this way.
struct FixedSeconds {
    explicit FixedSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const;
    void await_resume() const noexcept {}
};
// Resumes at the end of the next fixed step.
struct NextStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const;
    void await_resume() const noexcept {}
};
// Resumes on the first frame where pred() is true (checked once per frame).
struct Until {
    explicit Until(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    bool await_ready() const { return pred(); }
    void await_suspend(std::coroutine_handle<RoutinePromise> h);
    void await_resume() const noexcept {}
};
// Resumes on the first frame where pred() is false.
struct While {
    explicit While(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    bool await_ready() const { return !pred(); }
    void await_suspend(std::coroutine_handle<RoutinePromise> h);
    void await_resume() const noexcept {}
};

// Identifies a started routine; stale handles are harmless.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
