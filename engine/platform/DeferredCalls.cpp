/*
 * Queues callbacks with a real-time deadline and a posting frame, then runs the due ones in
 * deadline order.
 */
#include "engine/platform/DeferredCalls.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void DeferredCalls::Post(std::function<void()> fn, double delay) {
    if (!fn) return;
    calls_.push_back({Time::realNow() + (delay > 0 ? delay : 0), Time::frame(), seq_++, std::move(fn)});
}

void DeferredCalls::Run() {
    const double now = Time::realNow() + 1e-9;
    const std::uint64_t frame = Time::frame();
    std::vector<Call> due;
    for (auto it = calls_.begin(); it != calls_.end();) {
        // Even a zero-delay call posted in frame 7 waits for frame 8.
        if (it->due <= now && it->frame < frame) {
            due.push_back(std::move(*it));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    // A callback may post again; that changes calls_, not this list.
    for (auto& c : due) c.fn();
}

}  // namespace engine
