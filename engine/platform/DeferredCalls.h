#pragma once
// Calls that the platform stand-ins deliver later, the way a real SDK posts its
// callbacks to the main thread: each runs in a frame after the one it was posted in,
// once `delay` seconds of real time have passed, in posting order for equal times.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class DeferredCalls {
public:
    void Post(std::function<void()> fn, double delay = 0);
    void Run();  // what is due now; calls posted meanwhile wait for a later frame
    void Clear() { calls_.clear(); }
    size_t Pending() const { return calls_.size(); }

private:
    struct Call {
        double due;
        std::uint64_t frame;
        std::uint64_t seq;
        std::function<void()> fn;
    };
    std::vector<Call> calls_;
    std::uint64_t seq_ = 0;
};

}  // namespace engine
