#pragma once
// The score store in one SQLite file (WAL, synchronous FULL): the default, for one server
// process. One connection, one call at a time.
#include <sqlite3.h>

#include <mutex>

#include "server/ScoreDatabase.h"

namespace server {

class SqliteScoreDatabase : public ScoreDatabase {
public:
    // Opens or creates the file; throws when it cannot.
    explicit SqliteScoreDatabase(const std::string& path);
    ~SqliteScoreDatabase() override;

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
    void ReleaseAllClaims() override;
    void Accept(int64_t runId, int turn, int64_t score, int64_t now) override;
    void Reject(int64_t runId, const std::string& reason, int64_t now) override;
    std::vector<RankingRow> Top(int n) override;
    RankingRow RankOf(int64_t playerId) override;
    int RankOfScore(int64_t score, int64_t runId) override;

private:
    int RankLocked(int64_t score, int64_t runId);
    void RebuildRankTreeIfStale();

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace server
