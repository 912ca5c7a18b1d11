/*
 * Advances all running tweens once per update and drops those that are finished, killed or without
 * their target. The manager owns the tweens and chooses scaled or real time for each; Advance
 * turns elapsed time into a loop index and an eased fraction, which the typed subclass writes
 * through its setter. Tweens started during an update wait in a second list until the loop is
 * over.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace engine {

Tween& Tween::Target(const Object* t) {
    target_ = t;
    hasTarget_ = t != nullptr;
    if (t) {
        targetSlot_ = t->Slot();
        targetGen_ = t->Generation();
    }
    return *this;
}

bool Tween::TargetAlive() const { return !hasTarget_ || Object::IsAlive(targetSlot_, targetGen_); }

void Tween::Advance(float dt) {
    elapsed_ += dt;
    if (elapsed_ < delay_ && !(delay_ <= 0)) return;
    if (!started_) {
        started_ = true;
        // The start value is read only once the delay has passed, so changes made during the delay
        // count.
        Capture(relative_);
    }
    float t = elapsed_ - delay_;
    bool finished;
    float local;
    int loop;
    if (duration_ <= 0) {
        finished = loops_ >= 0;
        loop = loops_ > 0 ? loops_ - 1 : 0;
        local = 1;
    } else {
        // With a duration of 2 and t = 5, cycles is 2.5: loop 2, halfway through. A negative
        // loops_ never finishes, and 0 runs once like 1.
        float cycles = t / duration_;
        loop = static_cast<int>(std::floor(cycles));
        finished = loops_ >= 0 && loop >= std::max(loops_, 1);
        if (finished) {
            loop = std::max(loops_, 1) - 1;
            local = 1;
        } else {
            local = cycles - static_cast<float>(loop);
        }
    }
    bool reversed = loopType_ == LoopType::Yoyo && (loop % 2 == 1);
    float k = Evaluate(ease_, reversed ? 1 - local : local);
    // Two yoyo loops finish on loop 1, a reversed one, so the value ends exactly at its start.
    if (reversed && finished) k = 0;
    Apply(k);
    if (finished) {
        completed_ = true;
        if (onComplete_) {
            // completed_ is already set, so code in the callback sees this tween as inactive.
            auto fn = std::move(onComplete_);
            fn();
        }
    }
}

TweenManager& TweenManager::Instance() {
    static TweenManager m;
    return m;
}

Tween& TweenManager::Add(std::unique_ptr<Tween> t) {
    // The lists hold pointers, so this reference survives their growth.
    Tween& ref = *t;
    (updating_ ? added_ : tweens_).push_back(std::move(t));
    return ref;
}

void TweenManager::Update(float scaledDt, float realDt) {
    updating_ = true;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = *tweens_[i];
        if (!t.IsActive()) continue;
        if (!t.TargetAlive()) { t.killed_ = true; continue; }
        t.Advance(t.realTime_ ? realDt : scaledDt);
    }
    updating_ = false;
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->IsActive(); }),
                  tweens_.end());
    for (auto& t : added_) tweens_.push_back(std::move(t));
    added_.clear();
}

int TweenManager::Kill(const Object* target) {
    if (!target) return 0;
    int n = 0;
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->IsActive() && t->hasTarget_ && t->target_ == target) { t->killed_ = true; ++n; }
    return n;
}

void TweenManager::KillAll() {
    tweens_.clear();
    added_.clear();
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list) n += t->IsActive() ? 1 : 0;
    return n;
}

int TweenManager::CountFor(const Object* target) const {
    int n = 0;
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list) n += (t->IsActive() && t->target_ == target) ? 1 : 0;
    return n;
}

namespace tween {
Tween& Count(int from, int to, float duration, std::function<void(int)> set) {
    // Getter and setter share this integer, which makes `from` the captured start.
    auto value = std::make_shared<int>(from);
    return To<int>([value] { return *value; },
                   [value, set = std::move(set)](int v) { *value = v; set(v); }, to, duration)
        .SetEase(Ease::Linear);
}
}  // namespace tween

}  // namespace engine
