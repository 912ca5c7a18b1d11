#pragma once
// The score store in PostgreSQL, for several server processes on one database: runs are
// claimed with a lease (FOR UPDATE SKIP LOCKED), so two workers never verify the same run
// at once and a dead worker's claim runs out by itself. One connection per process, one
// call at a time; a broken connection is opened again once per call.
#include <memory>
#include <mutex>

#include <pqxx/pqxx>

#include "server/ScoreDatabase.h"

namespace server {

class PostgresScoreDatabase : public ScoreDatabase {
public:
    // Connects and creates the schema when missing; throws when it cannot.
    explicit PostgresScoreDatabase(const std::string& url);

    int64_t AddPlayer(const std::string& tokenHash, const Player& fields) override;
    std::optional<Player> PlayerByTokenHash(const std::string& tokenHash) override;
    void UpdatePlayer(int64_t playerId, const PlayerPatch& patch) override;
    SubmitResult AddRun(int64_t playerId, const std::string& sha256, const std::string& replay,
                        int64_t now) override;
    std::optional<Run> GetRun(int64_t runId) override;
    std::optional<std::string> VerifiedReplay(int64_t runId) override;
    int64_t PendingCount() override;
    std::optional<PendingRun> ClaimPending(int64_t now, int64_t leaseSeconds) override;
    void ReleaseClaim(int64_t runId) override;
    // Other processes may hold claims on a shared database: leases run out instead.
    void ReleaseAllClaims() override {}
    void Accept(int64_t runId, int turn, int64_t score, int64_t now) override;
    void Reject(int64_t runId, const std::string& reason, int64_t now) override;
    std::vector<RankingRow> Top(int n) override;
    RankingRow RankOf(int64_t playerId) override;
    int RankOfScore(int64_t score, int64_t runId) override;

private:
    // Runs `body` in one transaction and commits it.
    template <class Body>
    auto InTransaction(Body body);

    std::string url_;
    std::unique_ptr<pqxx::connection> conn_;
    std::mutex mutex_;
};

}  // namespace server
