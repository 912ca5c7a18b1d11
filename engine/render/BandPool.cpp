#include "engine/render/BandPool.h"

#include <time.h>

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
    quit_ = false;
}

void BandPool::SetLanes(int lanes) {
    if (lanes < 1) lanes = 1;
    if (lanes == this->lanes()) return;
    Stop();
    workers_.reserve(static_cast<size_t>(lanes - 1));
    for (int lane = 1; lane < lanes; ++lane) workers_.emplace_back([this, lane] { Work(lane); });
}

void BandPool::PlayBands(int lane) {
    for (int band = next_.fetch_add(1); band < bands_; band = next_.fetch_add(1)) job_(context_, band, lane);
}

void BandPool::Run(int bands, Job job, void* context) {
    if (bands <= 0) return;
    if (workers_.empty() || bands == 1) {
        for (int band = 0; band < bands; ++band) job(context, band, 0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = job;
        context_ = context;
        bands_ = bands;
        next_.store(0);
        busy_ = static_cast<int>(workers_.size());
        ++generation_;
    }
    wake_.notify_all();
    PlayBands(0);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
}

void BandPool::Work(int lane) {
    long long seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
            if (quit_) return;
            seen = generation_;
        }
        const long long t0 = ThreadCpuNanos();
        PlayBands(lane);
        workerCpu_.fetch_add(ThreadCpuNanos() - t0, std::memory_order_relaxed);
        std::lock_guard<std::mutex> lock(mutex_);
        if (--busy_ == 0) done_.notify_one();
    }
}

}  // namespace engine
