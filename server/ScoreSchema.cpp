/*
 * Builds the SQL script that creates the tables and indexes, splicing in the three column types
 * that differ between the databases. Every statement says IF NOT EXISTS, so running it at each
 * start leaves existing tables and rows alone.
 */
#include "server/ScoreSchema.h"

namespace server {

std::string ScoreSchema::Sql(const std::string& serialId, const std::string& bigKey, const std::string& bytes) {
    // The order matters: runs refers to players, and best refers to both. UNIQUE on sha256 lets a
    // replay be stored once across all players, and the primary key of best holds each player to
    // one row. runs_pending indexes only rows still pending, so decided runs do not make it grow.
    return "CREATE TABLE IF NOT EXISTS players(\n"
           "  id " + serialId + ",\n"
           "  token_hash TEXT NOT NULL UNIQUE,\n"
           "  nickname TEXT NOT NULL,\n"
           "  country TEXT NOT NULL,\n"
           "  icon INTEGER NOT NULL,\n"
           "  created BIGINT NOT NULL);\n"
           "CREATE TABLE IF NOT EXISTS runs(\n"
           "  id " + serialId + ",\n"
           "  player_id BIGINT NOT NULL REFERENCES players(id),\n"
           "  sha256 TEXT NOT NULL UNIQUE,\n"
           "  replay " + bytes + " NOT NULL,\n"
           "  state TEXT NOT NULL,\n"
           "  reason TEXT NOT NULL,\n"
           "  turn INTEGER NOT NULL,\n"
           "  score BIGINT NOT NULL,\n"
           "  submitted BIGINT NOT NULL,\n"
           "  decided BIGINT,\n"
           "  lease_until BIGINT);\n"
           "CREATE INDEX IF NOT EXISTS runs_pending ON runs(id) WHERE state = 'pending';\n"
           "CREATE TABLE IF NOT EXISTS best(\n"
           "  player_id BIGINT PRIMARY KEY REFERENCES players(id),\n"
           "  run_id BIGINT NOT NULL UNIQUE REFERENCES runs(id),\n"
           "  score BIGINT NOT NULL,\n"
           "  turn INTEGER NOT NULL);\n"
           "CREATE INDEX IF NOT EXISTS best_order ON best(score DESC, run_id);\n"
           // The counts behind a rank (RankTree): kept with `best` in the same transaction.
           "CREATE TABLE IF NOT EXISTS rank_tree(\n"
           "  node " + bigKey + ",\n"
           "  n BIGINT NOT NULL);\n";
}

}  // namespace server
