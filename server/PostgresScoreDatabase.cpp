/*
 * Stores players, runs and the board of best runs in PostgreSQL, and works out ranks in SQL. The
 * calls hand a lambda to InTransaction, Read or InSnapshot, which go through WithConnection: it
 * leases a pooled connection, opens the transaction, commits and retries. A run goes in as
 * pending, is leased by ClaimPending, and ends as verified through Accept or rejected through
 * Reject. Accept changes best and rank_tree in the same transaction, because the rank queries add
 * up both.
 */
#include "server/PostgresScoreDatabase.h"

#include <map>
#include <optional>
#include <stdexcept>

#include "server/RankTree.h"
#include "server/ScoreSchema.h"

namespace server {

namespace {

// How many best runs stand above (score $1, run $2): the tree's sum over the nodes in
// $3 plus the ties with an earlier run. One statement, so one snapshot.
const char* kRankSql =
    "SELECT (SELECT COALESCE(SUM(n), 0) FROM rank_tree WHERE node = ANY($3::bigint[])) + "
    "(SELECT COUNT(*) FROM best WHERE score = $1 AND run_id < $2)";

// "{1,2,3}": a bigint[] parameter.
template <class Numbers>
std::string ArrayLiteral(const Numbers& numbers) {
    // A size above 1 means a number already follows the brace, so a comma is due. An empty list
    // gives "{}", which matches no node; the COALESCE in kRankSql then turns the empty sum into 0.
    std::string out = "{";
    for (int64_t n : numbers) out += (out.size() > 1 ? "," : "") + std::to_string(n);
    return out + "}";
}

// With bests of 900 (run 3), 700 (run 5) and 700 (run 8), asking for 700 and run 8 gives 1 from
// the tree plus 1 tie, so 2 stand above it and callers add 1 for rank 3.
int RankAbove(pqxx::transaction_base& w, int64_t score, int64_t runId) {
    return w.exec_params1(kRankSql, score, runId, ArrayLiteral(RankTree::NodesAbove(score)))[0].as<int>();
}

// Rows are locked in the map's (ascending) order, the same in every process.
void AddToTree(pqxx::transaction_base& w, const std::map<int64_t, int64_t>& changes) {
    // Nothing is left to write when the old and new score clamp to the same index and their
    // changes cancel.
    if (changes.empty()) return;
    std::vector<int64_t> nodes, counts;
    for (const auto& [node, by] : changes) {
        nodes.push_back(node);
        counts.push_back(by);
    }
    // The counts are differences, not totals: a missing node starts with its difference and an
    // existing one has it added. A node that falls to 0 keeps its row, which adds nothing to a
    // sum.
    w.exec_params0(
        "INSERT INTO rank_tree(node, n) SELECT * FROM unnest($1::bigint[], $2::bigint[]) "
        "ON CONFLICT (node) DO UPDATE SET n = rank_tree.n + excluded.n",
        ArrayLiteral(nodes), ArrayLiteral(counts));
}

// A store written before the tree existed (or mended by hand) is counted again. The
// caller holds the schema lock; writers of `best` wait for this transaction.
void RebuildRankTreeIfStale(pqxx::transaction_base& w) {
    w.exec("LOCK TABLE best IN SHARE MODE");
    auto check = w.exec_params1(
        "SELECT (SELECT COUNT(*) FROM best), (SELECT COALESCE(SUM(n), 0) FROM rank_tree WHERE node = $1)",
        RankTree::kRootNode);
    // The root counts every best run, so its value must equal the number of rows in best. On an
    // empty store both are 0 and nothing is written.
    if (check[0].as<int64_t>() == check[1].as<int64_t>()) return;
    w.exec("DELETE FROM rank_tree");
    std::map<int64_t, int64_t> changes;
    int64_t lastPlayer = 0;
    for (;;) {  // in pages, so memory stays bounded however large the board
        // Pages continue from the last player id instead of an offset. With 25000 rows the loop
        // reads 10000, 10000 and 5000, then an empty page ends it. Each page's changes are added
        // onto those already in the table, so they must be cleared before the next.
        auto page = w.exec_params("SELECT player_id, score FROM best WHERE player_id > $1 ORDER BY player_id LIMIT 10000",
                                  lastPlayer);
        if (page.empty()) break;
        for (const auto& row : page) RankTree::Add(changes, row[1].as<int64_t>(), 1);
        lastPlayer = page[page.size() - 1][0].as<int64_t>();
        AddToTree(w, changes);
        changes.clear();
    }
}

// Columns are read by position, so the SELECT lists in Top and RankOf must keep this order. The
// rank is not among them and stays 0 until the caller sets it.
RankingRow RowFrom(const pqxx::row& r) {
    RankingRow row;
    row.playerId = r[0].as<int64_t>();
    row.runId = r[1].as<int64_t>();
    row.nickname = r[2].as<std::string>();
    row.country = r[3].as<std::string>();
    row.icon = r[4].as<int>();
    row.score = r[5].as<int64_t>();
    row.turn = r[6].as<int>();
    return row;
}

}  // namespace

// The body may run several times, each time in a fresh transaction, so it must keep its effects
// inside the transaction and build its result anew. Anything other than the two caught errors
// leaves at once, and the unfinished transaction is rolled back as it is destroyed.
template <class Tx, class Body>
auto PostgresScoreDatabase::WithConnection(Body body) {
    for (int attempt = 0;; ++attempt) {
        PgConnectionPool::Lease conn = pool_.Take();
        try {
            Tx w(*conn);
            auto result = body(w);
            w.commit();
            return result;
        } catch (const pqxx::broken_connection&) {
            // The transaction was declared inside the try block, so it is already gone when its
            // connection is closed here. The next attempt then takes another connection from the
            // pool.
            conn.Drop();
            if (attempt > 0) throw;
        } catch (const pqxx::transaction_rollback&) {
            // A deadlock or serialization failure rolled the work back: run it again.
            if (attempt > 2) throw;
        }
    }
}

template <class Body>
auto PostgresScoreDatabase::InTransaction(Body body) {
    return WithConnection<pqxx::work>(body);
}

// Without a surrounding transaction each statement stands alone, so a body with two dependent
// queries belongs in InSnapshot.
template <class Body>
auto PostgresScoreDatabase::Read(Body body) {
    return WithConnection<pqxx::nontransaction>(body);
}

template <class Body>
auto PostgresScoreDatabase::InSnapshot(Body body) {
    return WithConnection<pqxx::transaction<pqxx::repeatable_read, pqxx::read_only>>(body);
}

PostgresScoreDatabase::PostgresScoreDatabase(const std::string& url, int connections) : pool_(url, connections) {
    InTransaction([](pqxx::transaction_base& w) {
        // Two servers starting together must not race on the schema.
        w.exec("SELECT pg_advisory_xact_lock(734501)");
        w.exec(ScoreSchema::Sql("BIGSERIAL PRIMARY KEY", "BIGINT PRIMARY KEY", "BYTEA"));
        // Comes after the schema, since it reads best and rank_tree, and before the commit that
        // releases the advisory lock, so a second server starting up finds the count finished.
        RebuildRankTreeIfStale(w);
        return 0;
    });
}

int64_t PostgresScoreDatabase::AddPlayer(const std::string& tokenHash, const Player& f) {
    return InTransaction([&](pqxx::transaction_base& w) {
        return w
            .exec_params1("INSERT INTO players(token_hash, nickname, country, icon, created) "
                          "VALUES($1, $2, $3, $4, extract(epoch from now())::bigint) RETURNING id",
                          tokenHash, f.nickname, f.country, f.icon)[0]
            .as<int64_t>();
    });
}

std::optional<Player> PostgresScoreDatabase::PlayerByTokenHash(const std::string& tokenHash) {
    return Read([&](pqxx::transaction_base& w) -> std::optional<Player> {
        auto r = w.exec_params("SELECT id, nickname, country, icon FROM players WHERE token_hash = $1", tokenHash);
        if (r.empty()) return std::nullopt;
        return Player{r[0][0].as<int64_t>(), r[0][1].as<std::string>(), r[0][2].as<std::string>(),
                      r[0][3].as<int>()};
    });
}

// Up to three updates share one transaction, so either every given field changes or none does. An
// unknown id matches no row and passes silently.
void PostgresScoreDatabase::UpdatePlayer(int64_t playerId, const PlayerPatch& p) {
    InTransaction([&](pqxx::transaction_base& w) {
        if (p.nickname) w.exec_params0("UPDATE players SET nickname = $2 WHERE id = $1", playerId, *p.nickname);
        if (p.country) w.exec_params0("UPDATE players SET country = $2 WHERE id = $1", playerId, *p.country);
        if (p.icon) w.exec_params0("UPDATE players SET icon = $2 WHERE id = $1", playerId, *p.icon);
        return 0;
    });
}

SubmitResult PostgresScoreDatabase::AddRun(int64_t playerId, const std::string& sha256,
                                           const std::string& replay, int64_t now) {
    return InTransaction([&](pqxx::transaction_base& w) {
        SubmitResult result;
        // The unique sha256 decides who was first, even between servers: the loser's insert
        // returns no row instead of failing, and the lookup below finds whose run it is.
        auto added = w.exec_params(
            "INSERT INTO runs(player_id, sha256, replay, state, reason, turn, score, submitted) "
            "VALUES($1, $2, $3, 'pending', '', 0, 0, $4) ON CONFLICT (sha256) DO NOTHING RETURNING id",
            playerId, sha256, pqxx::binarystring(replay), now);
        if (!added.empty()) {
            result.runId = added[0][0].as<int64_t>();
            return result;
        }
        auto known = w.exec_params1("SELECT id, player_id FROM runs WHERE sha256 = $1", sha256);
        result.runId = known[0].as<int64_t>();
        result.kind = known[1].as<int64_t>() == playerId ? SubmitResult::Kind::AlreadyMine
                                                         : SubmitResult::Kind::SomeoneElses;
        return result;
    });
}

std::optional<Run> PostgresScoreDatabase::GetRun(int64_t runId) {
    return Read([&](pqxx::transaction_base& w) -> std::optional<Run> {
        auto r = w.exec_params("SELECT id, player_id, state, reason, turn, score FROM runs WHERE id = $1", runId);
        if (r.empty()) return std::nullopt;
        return Run{r[0][0].as<int64_t>(), r[0][1].as<int64_t>(), r[0][2].as<std::string>(),
                   r[0][3].as<std::string>(), r[0][4].as<int>(), r[0][5].as<int64_t>()};
    });
}

std::optional<std::string> PostgresScoreDatabase::VerifiedReplay(int64_t runId) {
    return Read([&](pqxx::transaction_base& w) -> std::optional<std::string> {
        auto r = w.exec_params("SELECT replay FROM runs WHERE id = $1 AND state = 'verified'", runId);
        if (r.empty()) return std::nullopt;
        // Decodes the bytea column into raw bytes; reading it as plain text would give its escaped
        // form.
        return pqxx::binarystring(r[0][0]).str();
    });
}

// Claimed runs count too, because a claim sets only lease_until and leaves the state pending.
int64_t PostgresScoreDatabase::PendingCount() {
    return Read([](pqxx::transaction_base& w) {
        return w.exec1("SELECT COUNT(*) FROM runs WHERE state = 'pending'")[0].as<int64_t>();
    });
}

// Takes the lowest pending id that has no lease or an expired one. With now 1000 and a lease of 60
// seconds, lease_until becomes 1060 and the run can be claimed again from 1061. The state stays
// pending, so the run is not lost if no verdict ever comes.
std::optional<PendingRun> PostgresScoreDatabase::ClaimPending(int64_t now, int64_t leaseSeconds) {
    return InTransaction([&](pqxx::transaction_base& w) -> std::optional<PendingRun> {
        auto r = w.exec_params(
            "UPDATE runs SET lease_until = $2 WHERE id = ("
            "  SELECT id FROM runs WHERE state = 'pending' AND (lease_until IS NULL OR lease_until < $1)"
            "  ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED) RETURNING id, replay",
            now, now + leaseSeconds);
        if (r.empty()) return std::nullopt;
        return PendingRun{r[0][0].as<int64_t>(), pqxx::binarystring(r[0][1]).str()};
    });
}

// Makes a pending run claimable at once instead of after its lease. A decided run is unaffected,
// since ClaimPending looks only at pending ones.
void PostgresScoreDatabase::ReleaseClaim(int64_t runId) {
    InTransaction([&](pqxx::transaction_base& w) {
        w.exec_params0("UPDATE runs SET lease_until = NULL WHERE id = $1", runId);
        return 0;
    });
}

void PostgresScoreDatabase::Accept(int64_t runId, int turn, int64_t score, int64_t now) {
    InTransaction([&](pqxx::transaction_base& w) {
        // The test on state makes the first verdict final: a worker whose lease ran out and was
        // overtaken updates no row here and so never reaches the board.
        auto decided = w.exec_params(
            "UPDATE runs SET state = 'verified', turn = $2, score = $3, decided = $4, lease_until = NULL "
            "WHERE id = $1 AND state = 'pending' RETURNING player_id",
            runId, turn, score, now);
        if (decided.empty()) return 0;  // decided already
        const int64_t playerId = decided[0][0].as<int64_t>();
        // Two of one player's runs decided at once (two servers) take turns here. NO KEY
        // leaves the player's new submissions (a foreign key's KEY SHARE lock) unblocked.
        w.exec_params("SELECT 1 FROM players WHERE id = $1 FOR NO KEY UPDATE", playerId);
        // Must be read after the player's row is locked. Read earlier, the old score could be out
        // of date by the time of the write, and the tree would subtract from the wrong nodes.
        auto was = w.exec_params("SELECT score FROM best WHERE player_id = $1", playerId);
        std::optional<int64_t> old;
        if (!was.empty()) old = was[0][0].as<int64_t>();
        // An equal score keeps the run already on the board. The run itself still commits as
        // verified.
        if (old && score <= *old) return 0;
        w.exec_params0(
            "INSERT INTO best(player_id, run_id, score, turn) VALUES($1, $2, $3, $4) "
            "ON CONFLICT (player_id) DO UPDATE SET run_id = excluded.run_id, score = excluded.score, "
            "turn = excluded.turn",
            playerId, runId, score, turn);
        // Takes the old score out of the tree and puts the new one in; for a first best there is
        // only the addition, which also raises the root by 1.
        AddToTree(w, RankTree::Move(old ? &*old : nullptr, score));
        return 0;
    });
}

// Touches neither best nor the tree, since a pending run was never on the board. As in Accept, an
// earlier verdict stands.
void PostgresScoreDatabase::Reject(int64_t runId, const std::string& reason, int64_t now) {
    InTransaction([&](pqxx::transaction_base& w) {
        w.exec_params0(
            "UPDATE runs SET state = 'rejected', reason = $2, decided = $3, lease_until = NULL "
            "WHERE id = $1 AND state = 'pending'",
            runId, reason, now);
        return 0;
    });
}

// Ties go to the lower run id, the same rule kRankSql counts by, so a row's position here agrees
// with the rank RankOf computes.
std::vector<RankingRow> PostgresScoreDatabase::Top(int n) {
    return Read([&](pqxx::transaction_base& w) {
        auto r = w.exec_params(
            "SELECT b.player_id, b.run_id, p.nickname, p.country, p.icon, b.score, b.turn "
            "FROM best b JOIN players p ON p.id = b.player_id ORDER BY b.score DESC, b.run_id LIMIT $1",
            n);
        std::vector<RankingRow> rows;
        for (const auto& row : r) {
            rows.push_back(RowFrom(row));
            rows.back().rank = static_cast<int>(rows.size());
        }
        return rows;
    });
}

// Reads the player's best and then its rank from one snapshot, so a run accepted in between cannot
// pair an old score with a new board. An unknown player gives a row holding just the id.
RankingRow PostgresScoreDatabase::RankOf(int64_t playerId) {
    return InSnapshot([&](pqxx::transaction_base& w) {
        RankingRow row;
        row.playerId = playerId;
        auto r = w.exec_params(
            "SELECT p.id, COALESCE(b.run_id, 0), p.nickname, p.country, p.icon, COALESCE(b.score, 0), "
            "COALESCE(b.turn, 0), b.run_id IS NOT NULL FROM players p LEFT JOIN best b ON b.player_id = p.id "
            "WHERE p.id = $1",
            playerId);
        if (r.empty()) return row;
        row = RowFrom(r[0]);
        // The last column tells a real best from the zeros COALESCE fills in, as a best score may
        // itself be 0. Without a best run the rank stays 0.
        if (r[0][7].as<bool>()) row.rank = RankAbove(w, row.score, row.runId) + 1;
        return row;
    });
}

// The run need not be its player's best: if that player also has 900 on the board, a run of 700
// ranks below it.
int PostgresScoreDatabase::RankOfScore(int64_t score, int64_t runId) {
    return Read([&](pqxx::transaction_base& w) { return RankAbove(w, score, runId) + 1; });
}

}  // namespace server
