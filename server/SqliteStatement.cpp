/*
 * Wraps one prepared statement: the constructor compiles it, the bind calls fill its parameters,
 * and stepping runs it and exposes rows to the column readers. SQLite error codes become
 * exceptions carrying the connection's message. Bind calls return the statement itself, so they
 * can be chained.
 */
#include "server/SqliteStatement.h"

#include <stdexcept>

namespace server {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : db_(db) {
    // If this throws, the destructor does not run, but SQLite leaves stmt_ null on a failed
    // prepare, so nothing leaks.
    Check(sqlite3_prepare_v2(db_, sql, -1, &stmt_, nullptr));
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::Check(int rc) const {
    if (rc != SQLITE_OK) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
}

SqliteStatement& SqliteStatement::Bind(int index, int64_t value) {
    Check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string may be passed.
    Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int index, const std::string& bytes) {
    Check(sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
    Check(sqlite3_bind_null(stmt_, index));
    return *this;
}

bool SqliteStatement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
}

void SqliteStatement::Run() {
    while (Step()) {
    }
    sqlite3_reset(stmt_);  // ready to be bound and run again
}

int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string SqliteStatement::Text(int column) const {
    // The pointer and the byte count together keep embedded zero bytes; NULL and zero-length
    // values both come back as an empty string, so use IsNull to tell them apart.
    const void* p = sqlite3_column_blob(stmt_, column);
    int n = sqlite3_column_bytes(stmt_, column);
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

bool SqliteStatement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

void SqliteStatement::Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        // Copy the message before freeing it, as SQLite allocated it.
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error("sqlite: " + msg);
    }
}

}  // namespace server
