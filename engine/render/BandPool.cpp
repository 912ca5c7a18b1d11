/*
 * Splits a job into numbered bands that the caller and sleeping workers claim from one atomic
 * counter. Run publishes a task under the mutex, wakes the workers and plays bands itself, then
 * waits until done_ reaches the band count. Since task_, next_ and done_ hold a single run, runs
 * must not overlap.
 */
#include "engine/render/BandPool.h"

#include <pthread.h>
#include <time.h>

#include <string>

namespace engine {
namespace {
long long ThreadCpuNanos() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}
}  // namespace

BandPool::~BandPool() { Stop(); }

void BandPool::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
    // Reset only after the joins, or workers started by a later SetLanes would quit at once.
    quit_ = false;
}

void BandPool::SetLanes(int lanes) {
    if (lanes < 1) lanes = 1;
    if (lanes == this->lanes()) return;
    Stop();
    workers_.reserve(static_cast<size_t>(lanes - 1));
    for (int lane = 1; lane < lanes; ++lane) workers_.emplace_back([this, lane] { Work(lane); });
}

void BandPool::PlayBands(const Task& task, int lane) {
    // Run 3, band 5 is the ticket 0x0000000300000005, so adding 1 moves to the next band and
    // leaves the run number alone.
    const std::uint64_t mine = static_cast<std::uint64_t>(task.run) << 32;
    std::uint64_t ticket = next_.load();
    for (;;) {
        if ((ticket & ~0xffffffffULL) != mine) return;  // that run is over
        const int band = static_cast<int>(ticket & 0xffffffffULL);
        if (band >= task.bands) return;
        if (!next_.compare_exchange_weak(ticket, ticket + 1)) continue;  // ticket now holds the latest
        task.job(task.context, band, lane);
        // Release pairs with the acquire in Run: once the caller counts this band, it also sees
        // what the job wrote.
        done_.fetch_add(1, std::memory_order_release);
        ticket = next_.load();
    }
}

void BandPool::Run(int bands, Job job, void* context) {
    if (bands <= 0) return;
    if (workers_.empty() || bands == 1) {
        for (int band = 0; band < bands; ++band) job(context, band, 0);
        return;
    }
    Task task{0, bands, job, context};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_.store(0);
        task.run = task_.run + 1;
        task_ = task;
        next_.store(static_cast<std::uint64_t>(task.run) << 32);
    }
    wake_.notify_all();
    PlayBands(task, 0);
    // The last bands are being played by lanes that took them: a short wait.
    for (int spins = 0; done_.load(std::memory_order_acquire) < bands; ++spins)
        if (spins > 64) std::this_thread::yield();
}

void BandPool::Work(int lane) {
    // Named, so a profile tells the lanes from the game's thread.
    pthread_setname_np(pthread_self(), ("draw lane " + std::to_string(lane)).c_str());
    // A worker made after earlier runs wakes at once because task_.run is already above 0; it
    // finds that run's ticket at the band count and plays nothing.
    long long seen = 0;
    for (;;) {
        Task task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || task_.run != seen; });
            if (quit_) return;
            task = task_;  // a copy: the next run may set task_ while this one ends
            seen = task.run;
        }
        const long long t0 = ThreadCpuNanos();
        PlayBands(task, lane);
        // Added after the last band is counted, so a reading taken just after Run returns may lack
        // it.
        workerCpu_.fetch_add(ThreadCpuNanos() - t0, std::memory_order_relaxed);
    }
}

}  // namespace engine
