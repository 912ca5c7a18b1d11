#include "engine/routine/Routine.h"

#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;

// Free lists of routine frames in 64-byte classes up to 4 KiB; larger ones use the heap.
// The engine runs routines on one thread. Under AddressSanitizer every frame goes to the
// heap, so a frame used after it was freed is still caught.
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 64;
struct FreeFrame {
    FreeFrame* next;
};
FreeFrame* g_free[kClasses] = {};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPool = false;
#else
constexpr bool kPool = true;
#endif

std::size_t ClassOf(std::size_t size) { return (size + kClass - 1) / kClass - 1; }
}  // namespace

void* RoutinePromise::operator new(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (!kPool || c >= kClasses) return ::operator new(size);
    if (FreeFrame* f = g_free[c]) {
        g_free[c] = f->next;
        return f;
    }
    return ::operator new((c + 1) * kClass);
}

void RoutinePromise::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    std::size_t c = ClassOf(size);
    if (!kPool || c >= kClasses) {
        ::operator delete(p, size);
        return;
    }
    auto* f = static_cast<FreeFrame*>(p);
    f->next = g_free[c];
    g_free[c] = f;
}

bool Routine::Done() const { return !h_ || h_.done(); }

void Routine::Reset() {
    if (h_) {
        h_.destroy();
        h_ = {};
    }
}

void Routine::await_suspend(std::coroutine_handle<RoutinePromise> parent) {
    // The child runs at once up to its first wait; the parent waits for it.
    parent.promise().wait = WaitKind::Child;
    parent.promise().child = h_;
    h_.promise().parent = parent;
    h_.resume();
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(
    std::coroutine_handle<RoutinePromise> h) noexcept {
    auto parent = h.promise().parent;
    if (parent) {
        parent.promise().child = {};
        parent.promise().wait = WaitKind::None;
        return parent;  // continue the awaiting routine straight away
    }
    return std::noop_coroutine();
}

void RoutinePromise::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine threw: ") + e.what());
    } catch (...) {
        Log::Error("Routine threw an unknown exception");
    }
}

void Seconds::await_suspend(std::coroutine_handle<RoutinePromise> h) const {
    h.promise().wait = WaitKind::Seconds;
    h.promise().sinceFrame = Time::frame();
    h.promise().wakeAt = Time::now() + seconds - kTimeEpsilon;
}

void RealSeconds::await_suspend(std::coroutine_handle<RoutinePromise> h) const {
    h.promise().wait = WaitKind::RealSeconds;
    h.promise().sinceFrame = Time::frame();
    h.promise().wakeAt = Time::realNow() + seconds - kTimeEpsilon;
}

void NextFrame::await_suspend(std::coroutine_handle<RoutinePromise> h) const {
    h.promise().wait = WaitKind::NextFrame;
    h.promise().sinceFrame = Time::frame();
    h.promise().wakeFrame = Time::frame() + 1;
}

void FixedSeconds::await_suspend(std::coroutine_handle<RoutinePromise> h) const {
    // Whole steps, rounded up: 0.15 s is 8 steps of 0.02 s, never fewer than one.
    const double steps = std::ceil(seconds / Time::fixedStep - kTimeEpsilon);
    h.promise().wait = WaitKind::Steps;
    h.promise().wakeStep = Time::stepsDone() + static_cast<std::uint64_t>(steps < 1 ? 1 : steps);
}

void NextStep::await_suspend(std::coroutine_handle<RoutinePromise> h) const {
    h.promise().wait = WaitKind::Steps;
    h.promise().wakeStep = Time::stepsDone() + 1;
}

void Until::await_suspend(std::coroutine_handle<RoutinePromise> h) {
    h.promise().wait = WaitKind::Until;
    h.promise().sinceFrame = Time::frame();
    h.promise().pred = std::move(pred);
}

void While::await_suspend(std::coroutine_handle<RoutinePromise> h) {
    h.promise().wait = WaitKind::While;
    h.promise().sinceFrame = Time::frame();
    h.promise().pred = std::move(pred);
}

}  // namespace engine
