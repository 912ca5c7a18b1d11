#pragma once
// The score service's storage: players, submitted runs with their replay bytes, and each
// player's best verified run. Two implementations share one schema: SQLite (one file, one
// server process) and PostgreSQL (several server processes may share it).
//
// Every statement binds its values as parameters. Calls are safe from any thread. A write
// has reached the disk when the call returns, so an answer sent after it survives a kill.
// Errors of the database itself are thrown (std::exception); the API turns them into 500.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/PendingRun.h"
#include "server/Player.h"
#include "server/PlayerPatch.h"
#include "server/RankingRow.h"
#include "server/Run.h"
#include "server/SubmitResult.h"

namespace server {

class ScoreDatabase {
public:
    virtual ~ScoreDatabase() = default;

    // Registers a player; returns the new id.
    virtual int64_t AddPlayer(const std::string& tokenHash, const Player& fields) = 0;
    virtual std::optional<Player> PlayerByTokenHash(const std::string& tokenHash) = 0;
    virtual void UpdatePlayer(int64_t playerId, const PlayerPatch& patch) = 0;

    // Stores a replay as a pending run unless its hash is known (see SubmitResult).
    virtual SubmitResult AddRun(int64_t playerId, const std::string& sha256,
                                const std::string& replay, int64_t now) = 0;
    virtual std::optional<Run> GetRun(int64_t runId) = 0;
    // The replay of a verified run; none for a pending, rejected or unknown one.
    virtual std::optional<std::string> VerifiedReplay(int64_t runId) = 0;
    virtual int64_t PendingCount() = 0;

    // Claims the oldest pending run nobody holds (or whose holder's lease ran out) until
    // now + leaseSeconds. None when nothing waits.
    virtual std::optional<PendingRun> ClaimPending(int64_t now, int64_t leaseSeconds) = 0;
    // Gives back a claim without deciding (the verifier could not be started).
    virtual void ReleaseClaim(int64_t runId) = 0;
    // Drops every claim: at start, when this process is the only one using the store.
    virtual void ReleaseAllClaims() = 0;
    // Decides a pending run once; an accepted run becomes its player's best when it beats it.
    virtual void Accept(int64_t runId, int turn, int64_t score, int64_t now) = 0;
    virtual void Reject(int64_t runId, const std::string& reason, int64_t now) = 0;

    // Best first: higher score, then the earlier run. At most n rows.
    virtual std::vector<RankingRow> Top(int n) = 0;
    // The player's own row; rank 0 when the player has no verified run.
    virtual RankingRow RankOf(int64_t playerId) = 0;
    // Where a score made by a given run stands on the board today (1 = first).
    virtual int RankOfScore(int64_t score, int64_t runId) = 0;

    // "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is a folder
    // that holds the SQLite file scores.db. PostgreSQL keeps up to `connections` open.
    static std::unique_ptr<ScoreDatabase> Open(const std::string& dataDir, const std::string& dbUrl,
                                               int connections);
};

}  // namespace server
