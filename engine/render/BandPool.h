#pragma once
// A small fixed set of worker threads that play one job over a number of bands, the
// caller taking bands too. The threads are made when the count is set, never per run, and
// a run allocates nothing: a software frame drawn band by band costs no thread and no
// allocation. Each band is played by exactly one lane, whole, before Run returns.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class BandPool {
public:
    // band: which band to play; lane: 0 for the caller, 1.. for the workers (a lane's own
    // scratch state is never shared while a run lasts).
    using Job = void (*)(void* context, int band, int lane);

    BandPool() = default;
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    // Lanes in all, the caller included (1: the caller alone, no threads).
    void SetLanes(int lanes);
    int lanes() const { return static_cast<int>(workers_.size()) + 1; }
    void Run(int bands, Job job, void* context);
    // CPU time the workers spent in runs so far (the caller's own is the caller's to count).
    long long workerCpuNanos() const { return workerCpu_.load(std::memory_order_relaxed); }

private:
    void Work(int lane);
    void PlayBands(int lane);
    void Stop();

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    long long generation_ = 0;
    int busy_ = 0;
    bool quit_ = false;
    Job job_ = nullptr;
    void* context_ = nullptr;
    int bands_ = 0;
    std::atomic<int> next_{0};
    std::atomic<long long> workerCpu_{0};
};

}  // namespace engine
