#include "engine/store/Sql.h"

namespace engine {

int Sql::QueryInt(sqlite3* db, const char* sql, int& out) {
    out = 0;
    return Query(db, sql, [&](sqlite3_stmt* st) { out = sqlite3_column_int(st, 0); });
}

std::string Sql::ColumnText(sqlite3_stmt* st, int col) {
    const unsigned char* p = sqlite3_column_text(st, col);
    int n = sqlite3_column_bytes(st, col);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : "";
}

void Sql::BindKey(sqlite3_stmt* st, const std::string& key) {
    // SQLITE_STATIC is safe: every use resets before returning.
    sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void Sql::Done(sqlite3_stmt* st) {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

std::string Sql::Errmsg(sqlite3* db, int rc) {
    // The connection's message belongs to its last call, which may not be the one that
    // failed (a busy BEGIN leaves "not an error"): trust it only when its code matches.
    const bool own = db && (sqlite3_extended_errcode(db) & 0xff) == (rc & 0xff);
    std::string s = own ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return s + " (code " + std::to_string(rc) + ")";
}

bool Sql::IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool Sql::IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace engine
