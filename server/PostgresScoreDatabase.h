#pragma once
// The score store in PostgreSQL, for several server processes on one database: runs are
// claimed with a lease (FOR UPDATE SKIP LOCKED), so two workers never verify the same run
// at once and a dead worker's claim runs out by itself. Calls share a few connections
// (PgConnectionPool); a broken connection is opened again once per call, a deadlock or
// serialization failure is run again.
#include <pqxx/pqxx>

#include "server/PgConnectionPool.h"

#include "server/ScoreDatabase.h"

namespace server {

class PostgresScoreDatabase : public ScoreDatabase {
public:
    // Connects and creates the schema when missing; throws when it cannot. At most
    // `connections` are open at once.
    PostgresScoreDatabase(const std::string& url, int connections);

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
    template <class Tx, class Body>
    auto WithConnection(Body body);
    // Runs `body` in one transaction and commits it.
    template <class Body>
    auto InTransaction(Body body);
    // One statement on its own (it sees one snapshot by itself).
    template <class Body>
    auto Read(Body body);
    // Several reads that must see the same moment.
    template <class Body>
    auto InSnapshot(Body body);

    PgConnectionPool pool_;
};

}  // namespace server
