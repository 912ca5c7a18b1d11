#include "engine/routine/Routine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;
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
