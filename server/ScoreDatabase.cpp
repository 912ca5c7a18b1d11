/*
 * Chooses the storage backend from the database address and hands the caller sole ownership of it.
 */
#include "server/ScoreDatabase.h"

#include "server/PostgresScoreDatabase.h"
#include "server/SqliteScoreDatabase.h"

namespace server {

std::unique_ptr<ScoreDatabase> ScoreDatabase::Open(const std::string& dataDir, const std::string& dbUrl,
                                                   int connections) {
    // Searching backwards from position 0 tests only the start of the address, so a scheme that
    // appears later in it does not match.
    if (dbUrl.rfind("postgresql://", 0) == 0 || dbUrl.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresScoreDatabase>(dbUrl, connections);
    return std::make_unique<SqliteScoreDatabase>(dataDir + "/scores.db");
}

}  // namespace server
