#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace engine {

RoutineScheduler& RoutineScheduler::Instance() {
    static RoutineScheduler s;
    return s;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    std::unique_ptr<Entry> e;
    if (!spare_.empty()) {
        e = std::move(spare_.back());
        spare_.pop_back();
        *e = Entry{};
    } else {
        e = std::make_unique<Entry>();
    }
    e->id = nextId_++;
    e->owner = owner;
    e->ownerRef = owner;
    e->h = routine.Release();
    Entry& ref = *e;
    (ticking_ ? added_ : entries_).push_back(std::move(e));
    Resume(ref);  // runs at once up to its first wait
    return {ref.id};
}

bool RoutineScheduler::Ready(Routine::Handle h) {
    auto& p = h.promise();
    // A frame wait never ends in the frame it began; a step wait may, in a later step.
    if (p.wait != WaitKind::None && p.wait != WaitKind::Steps && Time::frame() <= p.sinceFrame) return false;
    switch (p.wait) {
        case WaitKind::None: return true;
        case WaitKind::Seconds: return Time::now() >= p.wakeAt;
        case WaitKind::RealSeconds: return Time::realNow() >= p.wakeAt;
        case WaitKind::NextFrame: return Time::frame() >= p.wakeFrame;
        case WaitKind::Until: return p.pred();
        case WaitKind::While: return !p.pred();
        case WaitKind::Child: return false;
        case WaitKind::Steps: return Time::stepsDone() >= p.wakeStep;
    }
    return false;
}

void RoutineScheduler::Resume(Entry& e) {
    Routine::Handle inner = e.h;
    while (inner.promise().child) inner = inner.promise().child;
    inner.promise().wait = WaitKind::None;
    inner.promise().pred = nullptr;
    e.running = true;
    inner.resume();
    e.running = false;
    if (e.h.done()) e.stopped = true;
    if (e.stopped && !ticking_) Free(e);
}

// Destroying a frame runs its locals' destructors, which may start or stop routines:
// the handle is taken first, and every list walk below is by index.
void RoutineScheduler::Free(Entry& e) {
    e.stopped = true;
    if (auto h = std::exchange(e.h, {})) {
        h.destroy();  // nested routines are owned by their parents' frames
        if (auto* c = e.ownerRef.Get()) --c->routineCount_;
    }
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (!h) return;
    for (auto* list : {&entries_, &added_})
        for (size_t i = 0; i < list->size(); ++i) {
            Entry& e = *(*list)[i];
            if (e.id == h.id && e.h) {
                e.stopped = true;
                if (!e.running && !ticking_) Free(e);
            }
        }
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (auto* list : {&entries_, &added_})
        for (size_t i = 0; i < list->size(); ++i) {
            Entry& e = *(*list)[i];
            if (e.owner == owner && e.h) {
                e.stopped = true;
                if (!e.running && !ticking_) Free(e);
            }
        }
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    for (auto* list : {&entries_, &added_})
        for (auto& e : *list)
            if (e->id == h.id) return e->h && !e->stopped;
    return false;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto* list : {&entries_, &added_})
        for (auto& e : *list) n += (e->h && !e->stopped) ? 1 : 0;
    return n;
}

void RoutineScheduler::Tick() { Run(false); }

void RoutineScheduler::TickFixed() { Run(true); }

void RoutineScheduler::Run(bool fixedPass) {
    ticking_ = true;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.stopped || !e.h) continue;
        Component* owner = e.ownerRef.Get();
        if (!owner || !owner->isActiveAndEnabled()) { e.stopped = true; continue; }
        Routine::Handle inner = e.h;
        while (inner.promise().child) inner = inner.promise().child;
        // Step waits end only in the fixed pass, frame waits only in the frame pass.
        if ((inner.promise().wait == WaitKind::Steps) != fixedPass) continue;
        if (Ready(inner)) Resume(e);
    }
    ticking_ = false;
    // Routines started by the frees below land in entries_ and are walked too.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->stopped) Free(*entries_[i]);
    for (size_t i = 0; i < added_.size(); ++i)
        if (added_[i]->stopped) Free(*added_[i]);
    // Finished entries are kept for reuse: starting a routine then costs only its frame.
    size_t j = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i]->h) spare_.push_back(std::move(entries_[i]));
        else if (i != j) entries_[j++] = std::move(entries_[i]);
        else ++j;
    }
    entries_.resize(j);
    for (auto& e : added_) {
        if (e->h) entries_.push_back(std::move(e));
        else spare_.push_back(std::move(e));
    }
    added_.clear();
}

void RoutineScheduler::Clear() {
    while (!entries_.empty() || !added_.empty()) {
        std::vector<std::unique_ptr<Entry>> doomed;
        doomed.swap(entries_);
        for (auto& e : added_) doomed.push_back(std::move(e));
        added_.clear();
        for (auto& e : doomed)
            if (auto h = std::exchange(e->h, {})) h.destroy();
    }
}

}  // namespace engine
