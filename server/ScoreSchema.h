#pragma once
// The one schema of the score store, written once for both databases: only the type of an
// id that counts up by itself and the type of raw bytes differ between them.
#include <string>

namespace server {

class ScoreSchema {
public:
    // e.g. Sql("INTEGER PRIMARY KEY", "BLOB") for SQLite, Sql("BIGSERIAL PRIMARY KEY", "BYTEA").
    static std::string Sql(const std::string& serialId, const std::string& bytes);
};

}  // namespace server
