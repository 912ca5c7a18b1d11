#pragma once
// The worker threads that verify pending runs: each claims the oldest unclaimed run,
// writes its replay to a private file in the data folder, runs the verifier on it and
// stores the verdict. Woken by Notify() after a submission, and every few seconds anyway
// (runs submitted to another server on a shared database, a verifier that was missing).
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/ScoreDatabase.h"
#include "server/Verifier.h"

namespace server {

class VerifyWorker {
public:
    // `db` and `verifier` must outlive the worker. Files go to workDir.
    VerifyWorker(ScoreDatabase& db, const Verifier& verifier, std::string workDir, int leaseSeconds);
    ~VerifyWorker();

    void Start(int threads);
    void Stop();
    void Notify();

private:
    void Loop();
    // Verifies one run; false when nothing was waiting.
    bool VerifyOne();
    void WaitForWork();

    ScoreDatabase& db_;
    const Verifier& verifier_;
    std::string workDir_;
    int leaseSeconds_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool pokes_ = false;
    std::atomic<bool> stop_{false};
};

}  // namespace server
