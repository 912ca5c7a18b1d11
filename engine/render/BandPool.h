#pragma once
// A small fixed set of worker threads that play one job over a number of bands, the
// caller taking bands too. The threads are made when the count is set, never per run, and
// a run allocates nothing: a software frame drawn band by band costs no thread and no
// allocation. Each band is played by exactly one lane, whole, before Run returns; the
// caller waits for the bands, never for a worker that has not woken yet (it plays them
// itself), so a busy machine slows a frame down to one lane at worst.
#include <atomic>
#include <cstdint>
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
    struct Task {
        long long run = 0;  // runs begun so far, this one included
        int bands = 0;
        Job job = nullptr;
        void* context = nullptr;
    };
    void Work(int lane);
    // Plays bands of the task until none is left (or a newer run began).
    void PlayBands(const Task& task, int lane);
    void Stop();

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    Task task_;  // the latest run, under mutex_
    bool quit_ = false;
    // The next band to play, with the run it belongs to in the top half: a worker that
    // wakes late for a run already over can take nothing from the next one.
    std::atomic<std::uint64_t> next_{0};
    std::atomic<int> done_{0};  // bands of the current run played
    std::atomic<long long> workerCpu_{0};
};

}  // namespace engine
