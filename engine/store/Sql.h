#pragma once
// Small helpers over SQLite's C interface for the store's own code: run a statement, read a
// row, bind a key, and say what a result code means. Nothing here owns a connection.
#include <sqlite3.h>

#include <string>

namespace engine {

class Sql {
public:
    // Runs SQL that returns nothing of interest; the SQLite result code.
    static int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // Runs one statement, handing every row to fn(stmt); SQLITE_OK when it ran to its end.
    template <class Fn>
    static int Query(sqlite3* db, const char* sql, Fn fn) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (rc != SQLITE_OK) return rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) fn(st);
        sqlite3_finalize(st);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    // The first column of the last row as an int (0 when there is none).
    static int QueryInt(sqlite3* db, const char* sql, int& out);
    static std::string ColumnText(sqlite3_stmt* st, int col);
    // Binds key as parameter 1 (never spliced into SQL). The caller resets (Done) before
    // key goes away.
    static void BindKey(sqlite3_stmt* st, const std::string& key);
    static void Done(sqlite3_stmt* st);  // reset and clear the bindings

    // "database is locked (code 5)": the message of this code, not of a later call.
    static std::string Errmsg(sqlite3* db, int rc);
    static bool IsBusy(int rc);        // another connection holds the lock
    static bool IsCorruption(int rc);  // not a database, or a damaged one
};

}  // namespace engine
