#pragma once
// The one schema of the score store, written once for both databases: only the type of an
// id that counts up by itself, of a 64-bit key and of raw bytes differ between them.
#include <string>

namespace server {

class ScoreSchema {
public:
    // Sql("INTEGER PRIMARY KEY", "INTEGER PRIMARY KEY", "BLOB") for SQLite,
    // Sql("BIGSERIAL PRIMARY KEY", "BIGINT PRIMARY KEY", "BYTEA") for PostgreSQL.
    static std::string Sql(const std::string& serialId, const std::string& bigKey, const std::string& bytes);
};

}  // namespace server
