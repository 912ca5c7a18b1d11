/*
 * Moves runs from pending to a stored verdict on background threads. Each thread claims a run,
 * writes its replay to disk, has it verified and accepts, rejects or releases it, going on without
 * a pause while there is work. With nothing to do it sleeps until Notify, Stop or a timeout. The
 * database claim keeps threads from sharing a run; mutex_ guards only the wake-up flag.
 */
#include "server/VerifyWorker.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "server/ServerLog.h"
#include "server/UnixTime.h"

namespace server {

VerifyWorker::VerifyWorker(ScoreDatabase& db, const Verifier& verifier, std::string workDir, int leaseSeconds)
    : db_(db), verifier_(verifier), workDir_(std::move(workDir)), leaseSeconds_(leaseSeconds) {}

VerifyWorker::~VerifyWorker() { Stop(); }

void VerifyWorker::Start(int threads) {
    std::filesystem::create_directories(workDir_);
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
}

void VerifyWorker::Stop() {
    stop_ = true;
    wake_.notify_all();
    // Waits for a verification in progress to finish. With threads_ cleared, a second call, such
    // as the destructor's, joins nothing.
    for (auto& t : threads_) t.join();
    threads_.clear();
}

void VerifyWorker::Notify() {
    {
        // Set under the lock, so a poke that comes between the waiter's check and its sleep is not
        // lost.
        std::lock_guard<std::mutex> lock(mutex_);
        pokes_ = true;
    }
    wake_.notify_one();
}

void VerifyWorker::WaitForWork() {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait_for(lock, std::chrono::seconds(2), [this] { return pokes_ || stop_; });
    pokes_ = false;
}

void VerifyWorker::Loop() {
    while (!stop_) {
        bool didOne = false;
        try {
            didOne = VerifyOne();
        } catch (const std::exception& e) {
            // An exception leaving the thread function would end the whole process. After an error
            // didOne is false, so the thread waits before it retries.
            ServerLog::Error(std::string("verify worker: ") + e.what());
        }
        if (!didOne) WaitForWork();
    }
}

bool VerifyWorker::VerifyOne() {
    auto run = db_.ClaimPending(UnixTime::Now(), leaseSeconds_);
    if (!run) return false;
    // The run id and process id keep file names apart between threads and between server processes
    // on one machine.
    std::string file = workDir_ + "/run-" + std::to_string(run->id) + "-" + std::to_string(getpid()) + ".replay";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(run->replay.data(), static_cast<std::streamsize>(run->replay.size()));
        if (!out) {
            db_.ReleaseClaim(run->id);
            throw std::runtime_error("cannot write " + file);
        }
    }
    VerifyOutcome v = verifier_.Verify(file);
    std::remove(file.c_str());
    switch (v.kind) {
    case VerifyOutcome::Kind::Accepted:
        db_.Accept(run->id, v.turn, v.score, UnixTime::Now());
        ServerLog::Info("run " + std::to_string(run->id) + " verified: score " + std::to_string(v.score) +
                        ", turn " + std::to_string(v.turn));
        return true;
    case VerifyOutcome::Kind::Rejected:
        db_.Reject(run->id, v.reason, UnixTime::Now());
        ServerLog::Info("run " + std::to_string(run->id) + " rejected: " + v.reason);
        return true;
    case VerifyOutcome::Kind::Unavailable:
        // Gives the run back at once instead of leaving it claimed until the lease ends.
        db_.ReleaseClaim(run->id);
        ServerLog::Error("run " + std::to_string(run->id) + " stays pending: " + v.reason);
        return false;  // wait before trying again
    }
    return false;
}

}  // namespace server
