/*
 * Keeps the score store in one SQLite file through a single connection. Each public method holds
 * mutex_ for its whole run, so calls from several threads take turns. Methods whose reads decide a
 * later write wrap both in a Transaction, which rolls back unless Commit is reached. Accept keeps
 * three things in step: the run's state, the player's row in best, and the counts in rank_tree
 * from which RankLocked works out a rank without counting every better row.
 */
#include "server/SqliteScoreDatabase.h"

#include <map>
#include <stdexcept>

#include "server/RankTree.h"
#include "server/ScoreSchema.h"
#include "server/SqliteStatement.h"

namespace server {

namespace {

// BEGIN IMMEDIATE … COMMIT, rolled back when an exception leaves the scope.
class Transaction {
public:
    // IMMEDIATE takes the write lock at once, so no other connection can change what is read here
    // before the write that depends on it. If BEGIN throws, the object was never built and no
    // rollback is tried.
    explicit Transaction(sqlite3* db) : db_(db) { SqliteStatement::Exec(db_, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        // Calls SQLite directly and ignores the result, because a destructor that runs during an
        // exception must not throw another.
        if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
        SqliteStatement::Exec(db_, "COMMIT");
        // Set only once COMMIT has succeeded; if it throws, the destructor still rolls back.
        done_ = true;
    }

private:
    sqlite3* db_;
    bool done_ = false;
};

// How many best runs stand above (score ?1, run ?2): the tree's sum over the nodes in
// ?3 … plus the ties with an earlier run. Unused node slots hold 0, which is no node.
constexpr int kNodeSlots = RankTree::kMaxNodes;
const std::string& RankSql() {
    // Built once, on first use: the number of slots is fixed, so the same text serves every score.
    static const std::string sql = [] {
        std::string nodes;
        // Numbering starts at ?3 because ?1 and ?2 are the score and the run: the list begins "?3,
        // ?4".
        for (int i = 0; i < kNodeSlots; ++i) nodes += (i ? ", ?" : "?") + std::to_string(i + 3);
        return "SELECT (SELECT COALESCE(SUM(n), 0) FROM rank_tree WHERE node IN (" + nodes +
               ")) + (SELECT COUNT(*) FROM best WHERE score = ?1 AND run_id < ?2)";
    }();
    return sql;
}

// Adds each change to the stored count instead of replacing it, so changes may arrive in batches:
// 40 and then 2 for the same node end as 42. Callers run it inside their own transaction.
void AddToTree(sqlite3* db, const std::map<int64_t, int64_t>& changes) {
    SqliteStatement add(db,
                        "INSERT INTO rank_tree(node, n) VALUES(?1, ?2) "
                        "ON CONFLICT(node) DO UPDATE SET n = n + excluded.n");
    for (const auto& [node, by] : changes) add.Bind(1, node).Bind(2, by).Run();
}

}  // namespace

SqliteScoreDatabase::SqliteScoreDatabase(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. The message has to be copied
        // from it before it is closed, and it is closed here because the destructor does not run
        // when the constructor throws.
        std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot open " + path + ": " + msg);
    }
    // Waits up to 5 seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, 5000);
    // In WAL mode, FULL syncs the log at every commit, which is what lets a finished write survive
    // a power cut. Foreign key checks are a setting of the connection, so they must be turned on
    // at each open.
    SqliteStatement::Exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
    // The tables must exist before the rebuild check below reads them.
    SqliteStatement::Exec(db_, ScoreSchema::Sql("INTEGER PRIMARY KEY", "INTEGER PRIMARY KEY", "BLOB").c_str());
    RebuildRankTreeIfStale();
}

// Takes no lock, as the constructor calls it before another thread can have the object.
void SqliteScoreDatabase::RebuildRankTreeIfStale() {
    Transaction t(db_);
    SqliteStatement check(db_,
                          "SELECT (SELECT COUNT(*) FROM best), "
                          "(SELECT COALESCE(SUM(n), 0) FROM rank_tree WHERE node = ?1)");
    check.Bind(1, RankTree::kRootNode);
    check.Step();
    // The root's count is compared with the number of best rows: 3 rows against an empty tree
    // means a rebuild, while a new store gives 0 and 0. Returning here rolls back a transaction
    // that wrote nothing.
    if (check.Int(0) == check.Int(1)) return;
    // A store written before the tree existed (or mended by hand): count it again.
    SqliteStatement::Exec(db_, "DELETE FROM rank_tree");
    SqliteStatement scores(db_, "SELECT score FROM best");
    std::map<int64_t, int64_t> changes;
    while (scores.Step()) {
        RankTree::Add(changes, scores.Int(0), 1);
        if (changes.size() > 100000) {  // bounded memory, however large the board
            AddToTree(db_, changes);
            changes.clear();
        }
    }
    AddToTree(db_, changes);
    t.Commit();
}

SqliteScoreDatabase::~SqliteScoreDatabase() { sqlite3_close(db_); }

int64_t SqliteScoreDatabase::AddPlayer(const std::string& tokenHash, const Player& f) {
    std::lock_guard<std::mutex> lock(mutex_);
    // strftime yields text, which the column's integer affinity turns into a number of seconds.
    SqliteStatement s(db_,
                      "INSERT INTO players(token_hash, nickname, country, icon, created) "
                      "VALUES(?1, ?2, ?3, ?4, strftime('%s','now')) RETURNING id");
    s.Bind(1, tokenHash).Bind(2, f.nickname).Bind(3, f.country).Bind(4, int64_t{f.icon});
    if (!s.Step()) throw std::runtime_error("sqlite: no id for the new player");
    int64_t id = s.Int(0);
    s.Run();
    return id;
}

std::optional<Player> SqliteScoreDatabase::PlayerByTokenHash(const std::string& tokenHash) {
    std::lock_guard<std::mutex> lock(mutex_);
    SqliteStatement s(db_, "SELECT id, nickname, country, icon FROM players WHERE token_hash = ?1");
    s.Bind(1, tokenHash);
    if (!s.Step()) return std::nullopt;
    return Player{s.Int(0), s.Text(1), s.Text(2), static_cast<int>(s.Int(3))};
}

void SqliteScoreDatabase::UpdatePlayer(int64_t playerId, const PlayerPatch& p) {
    std::lock_guard<std::mutex> lock(mutex_);
    // NULL keeps the stored value: one statement, whatever the patch holds.
    SqliteStatement s(db_,
                      "UPDATE players SET nickname = COALESCE(?2, nickname), "
                      "country = COALESCE(?3, country), icon = COALESCE(?4, icon) WHERE id = ?1");
    s.Bind(1, playerId);
    p.nickname ? s.Bind(2, *p.nickname) : s.BindNull(2);
    p.country ? s.Bind(3, *p.country) : s.BindNull(3);
    p.icon ? s.Bind(4, int64_t{*p.icon}) : s.BindNull(4);
    s.Run();
}

SubmitResult SqliteScoreDatabase::AddRun(int64_t playerId, const std::string& sha256,
                                         const std::string& replay, int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The hash lookup and the insert share one transaction, so another connection cannot store the
    // same replay between them.
    Transaction t(db_);
    SubmitResult result;
    {
        SqliteStatement known(db_, "SELECT id, player_id FROM runs WHERE sha256 = ?1");
        known.Bind(1, sha256);
        if (known.Step()) {
            result.runId = known.Int(0);
            // The hash is unique across all players, so a known replay is never stored again; the
            // caller gets the existing run's id and whether it is their own. Leaving here rolls
            // back, with nothing written.
            result.kind = known.Int(1) == playerId ? SubmitResult::Kind::AlreadyMine
                                                   : SubmitResult::Kind::SomeoneElses;
            return result;
        }
    }
    SqliteStatement add(db_,
                        "INSERT INTO runs(player_id, sha256, replay, state, reason, turn, score, submitted) "
                        "VALUES(?1, ?2, ?3, 'pending', '', 0, 0, ?4) RETURNING id");
    add.Bind(1, playerId).Bind(2, sha256).BindBlob(3, replay).Bind(4, now);
    if (!add.Step()) throw std::runtime_error("sqlite: no id for the new run");
    result.runId = add.Int(0);
    // The insert must be finished before COMMIT, which SQLite refuses while a writing statement is
    // still in progress.
    add.Run();
    t.Commit();
    return result;
}

std::optional<Run> SqliteScoreDatabase::GetRun(int64_t runId) {
    std::lock_guard<std::mutex> lock(mutex_);
    SqliteStatement s(db_, "SELECT id, player_id, state, reason, turn, score FROM runs WHERE id = ?1");
    s.Bind(1, runId);
    if (!s.Step()) return std::nullopt;
    return Run{s.Int(0), s.Int(1), s.Text(2), s.Text(3), static_cast<int>(s.Int(4)), s.Int(5)};
}

std::optional<std::string> SqliteScoreDatabase::VerifiedReplay(int64_t runId) {
    std::lock_guard<std::mutex> lock(mutex_);
    SqliteStatement s(db_, "SELECT replay FROM runs WHERE id = ?1 AND state = 'verified'");
    s.Bind(1, runId);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

int64_t SqliteScoreDatabase::PendingCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    SqliteStatement s(db_, "SELECT COUNT(*) FROM runs WHERE state = 'pending'");
    // A COUNT without GROUP BY gives exactly one row, even on an empty table, so the result of
    // Step needs no check.
    s.Step();
    return s.Int(0);
}

std::optional<PendingRun> SqliteScoreDatabase::ClaimPending(int64_t now, int64_t leaseSeconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    Transaction t(db_);
    PendingRun run;
    {
        // Ids grow with each submission, so the lowest is the oldest. The lease test is strict:
        // claimed at 1000 for 60 seconds, a run is held until 1060 and can be claimed again from
        // 1061.
        SqliteStatement s(db_,
                          "SELECT id, replay FROM runs WHERE state = 'pending' "
                          "AND (lease_until IS NULL OR lease_until < ?1) ORDER BY id LIMIT 1");
        s.Bind(1, now);
        if (!s.Step()) return std::nullopt;
        run.id = s.Int(0);
        run.replay = s.Text(1);
    }
    SqliteStatement claim(db_, "UPDATE runs SET lease_until = ?2 WHERE id = ?1");
    // The run stays 'pending' while it is claimed; only the lease hides it. A holder that dies
    // therefore needs no cleanup, as the run becomes claimable when the lease runs out.
    claim.Bind(1, run.id).Bind(2, now + leaseSeconds).Run();
    t.Commit();
    return run;
}

void SqliteScoreDatabase::ReleaseClaim(int64_t runId) {
    std::lock_guard<std::mutex> lock(mutex_);
    SqliteStatement(db_, "UPDATE runs SET lease_until = NULL WHERE id = ?1").Bind(1, runId).Run();
}

void SqliteScoreDatabase::ReleaseAllClaims() {
    std::lock_guard<std::mutex> lock(mutex_);
    SqliteStatement::Exec(db_, "UPDATE runs SET lease_until = NULL WHERE state = 'pending'");
}

void SqliteScoreDatabase::Accept(int64_t runId, int turn, int64_t score, int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    Transaction t(db_);
    // The test for 'pending' and the change are one statement, so only the first decision gets a
    // player id back. A repeated call finds no row and must not touch best or the tree again.
    SqliteStatement decide(db_,
                           "UPDATE runs SET state = 'verified', turn = ?2, score = ?3, decided = ?4, "
                           "lease_until = NULL WHERE id = ?1 AND state = 'pending' RETURNING player_id");
    decide.Bind(1, runId).Bind(2, int64_t{turn}).Bind(3, score).Bind(4, now);
    if (!decide.Step()) return;  // decided already (another worker, or twice)
    int64_t playerId = decide.Int(0);
    decide.Run();
    // Stays empty for a player's first verified run, which is different from an earlier best of 0.
    std::optional<int64_t> old;
    {
        SqliteStatement was(db_, "SELECT score FROM best WHERE player_id = ?1");
        was.Bind(1, playerId);
        if (was.Step()) old = was.Int(0);
    }
    // Strictly greater: with a best of 500, another 500 leaves the earlier run in place, while 700
    // replaces it.
    if (!old || score > *old) {
        SqliteStatement best(db_,
                             "INSERT INTO best(player_id, run_id, score, turn) VALUES(?1, ?2, ?3, ?4) "
                             "ON CONFLICT(player_id) DO UPDATE SET run_id = excluded.run_id, "
                             "score = excluded.score, turn = excluded.turn");
        best.Bind(1, playerId).Bind(2, runId).Bind(3, score).Bind(4, int64_t{turn}).Run();
        // Moves the player from the old score to the new one in the tree, or only adds the new one
        // when there was none. This must commit together with the change to best, or ranks would
        // drift from the board.
        AddToTree(db_, RankTree::Move(old ? &*old : nullptr, score));
    }
    t.Commit();
}

void SqliteScoreDatabase::Reject(int64_t runId, const std::string& reason, int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A run that is already decided stays as it is. The board needs no update, since only Accept
    // puts runs on it.
    SqliteStatement s(db_,
                      "UPDATE runs SET state = 'rejected', reason = ?2, decided = ?3, lease_until = NULL "
                      "WHERE id = ?1 AND state = 'pending'");
    s.Bind(1, runId).Bind(2, reason).Bind(3, now).Run();
}

std::vector<RankingRow> SqliteScoreDatabase::Top(int n) {
    std::lock_guard<std::mutex> lock(mutex_);
    SqliteStatement s(db_,
                      "SELECT b.player_id, b.run_id, p.nickname, p.country, p.icon, b.score, b.turn "
                      "FROM best b JOIN players p ON p.id = b.player_id "
                      "ORDER BY b.score DESC, b.run_id LIMIT ?1");
    s.Bind(1, int64_t{n});
    std::vector<RankingRow> rows;
    while (s.Step()) {
        RankingRow r;
        // Rank is the position in the sorted result. The ORDER BY must agree with the tie rule in
        // RankSql, or a player's own rank would differ from the one on this list.
        r.rank = static_cast<int>(rows.size()) + 1;
        r.playerId = s.Int(0);
        r.runId = s.Int(1);
        r.nickname = s.Text(2);
        r.country = s.Text(3);
        r.icon = static_cast<int>(s.Int(4));
        r.score = s.Int(5);
        r.turn = static_cast<int>(s.Int(6));
        rows.push_back(std::move(r));
    }
    return rows;
}

// The caller must already hold mutex_; it is not recursive, so RankOf calls this instead of
// RankOfScore.
int SqliteScoreDatabase::RankLocked(int64_t score, int64_t runId) {
    SqliteStatement s(db_, RankSql().c_str());
    s.Bind(1, score).Bind(2, runId);
    const std::vector<int64_t> nodes = RankTree::NodesAbove(score);
    for (int i = 0; i < kNodeSlots; ++i)
        s.Bind(i + 3, i < static_cast<int>(nodes.size()) ? nodes[static_cast<size_t>(i)] : 0);
    s.Step();
    // The query counts the runs ahead: 7 with a higher score and 2 earlier ones with the same
    // score make 9, so the rank is 10.
    return static_cast<int>(s.Int(0)) + 1;
}

RankingRow SqliteScoreDatabase::RankOf(int64_t playerId) {
    std::lock_guard<std::mutex> lock(mutex_);
    RankingRow r;
    r.playerId = playerId;
    {
        SqliteStatement p(db_, "SELECT nickname, country, icon FROM players WHERE id = ?1");
        p.Bind(1, playerId);
        if (p.Step()) {
            r.nickname = p.Text(0);
            r.country = p.Text(1);
            r.icon = static_cast<int>(p.Int(2));
        }
    }
    SqliteStatement b(db_, "SELECT run_id, score, turn FROM best WHERE player_id = ?1");
    b.Bind(1, playerId);
    // Without a best run, the names are still returned but no rank is worked out.
    if (!b.Step()) return r;
    r.runId = b.Int(0);
    r.score = b.Int(1);
    r.turn = static_cast<int>(b.Int(2));
    r.rank = RankLocked(r.score, r.runId);
    return r;
}

int SqliteScoreDatabase::RankOfScore(int64_t score, int64_t runId) {
    std::lock_guard<std::mutex> lock(mutex_);
    return RankLocked(score, runId);
}

}  // namespace server
