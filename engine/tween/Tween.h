#pragma once
// Value animations. tween::To(getter, setter, end, duration) starts one and returns it
// for chaining:  tween::To(...).SetEase(Ease::OutCubic).Delay(0.1f).OnComplete(fn);
// A tween reads its start value when it begins (after its delay). Killing a target's
// tweens leaves the values where they are; a tween whose target died is dropped.
// Removal is marked and applied on the next update, so it is safe from callbacks.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

class Tween {
public:
    virtual ~Tween() = default;
    Tween& SetEase(engine::Ease e) { ease_ = e; return *this; }
    Tween& Delay(float s) { delay_ = s; return *this; }
    Tween& Loops(int n, LoopType type = LoopType::Restart) { loops_ = n; loopType_ = type; return *this; }
    Tween& Relative(bool on = true) { relative_ = on; return *this; }  // end is an offset from the start
    Tween& RealTime(bool on = true) { realTime_ = on; return *this; }  // ignores the time scale
    Tween& Target(const Object* t);
    Tween& OnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); return *this; }
    void Kill() { killed_ = true; }

    bool IsActive() const { return !killed_ && !completed_; }
    bool IsRealTime() const { return realTime_; }
    const Object* target() const { return target_; }
    float duration() const { return duration_; }
    float Elapsed() const { return elapsed_; }

protected:
    friend class TweenManager;
    virtual void Capture(bool relative) = 0;  // read the start value
    virtual void Apply(float k) = 0;          // k: eased progress (0 = start, 1 = end)
    void Advance(float dt);                   // called by the manager
    bool TargetAlive() const;

    float duration_ = 0;
    float delay_ = 0;
    float elapsed_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    engine::Ease ease_ = engine::Ease::OutQuad;
    bool relative_ = false, realTime_ = false, started_ = false, killed_ = false, completed_ = false;
    bool hasTarget_ = false;
    const Object* target_ = nullptr;
    std::uint32_t targetSlot_ = 0, targetGen_ = 0;
    std::function<void()> onComplete_;
};

template <class T>
class ValueTween : public Tween {
public:
    ValueTween(std::function<T()> get, std::function<void(T)> set, T end, float duration)
        : get_(std::move(get)), set_(std::move(set)), end_(end) { duration_ = duration; }

protected:
    void Capture(bool relative) override {
        start_ = get_();
        if constexpr (requires(T a, T b) { a + b; }) {
            if (relative) end_ = start_ + end_;
        }
    }
    void Apply(float k) override { set_(Mix(start_, end_, k)); }

private:
    static T Mix(const T& a, const T& b, float k) {
        if constexpr (std::is_same_v<T, int>)
            return static_cast<int>(std::lround(a + (b - a) * static_cast<double>(k)));
        else if constexpr (std::is_same_v<T, Color>)
            return Color::Lerp(a, b, k);
        else
            return a + (b - a) * k;
    }
    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{}, end_{};
};

class TweenManager {
public:
    static TweenManager& Instance();
    Tween& Add(std::unique_ptr<Tween> t);
    void Update(float scaledDt, float realDt);  // once per frame, after routines
    int Kill(const Object* target);              // returns how many were killed
    void KillAll();
    int ActiveCount() const;
    int CountFor(const Object* target) const;

private:
    std::vector<std::unique_ptr<Tween>> tweens_;
    std::vector<std::unique_ptr<Tween>> added_;
    bool updating_ = false;
};

namespace tween {
template <class T>
Tween& To(std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    return TweenManager::Instance().Add(std::make_unique<ValueTween<T>>(std::move(get), std::move(set), end, duration));
}
inline Tween& ToFloat(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return To<float>(std::move(get), std::move(set), end, duration);
}
// Counts an integer from `from` to `to` (e.g. a score label).
Tween& Count(int from, int to, float duration, std::function<void(int)> set);
inline int Kill(const Object* target) { return TweenManager::Instance().Kill(target); }
}  // namespace tween

}  // namespace engine
